#include "font.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

#include "font_table.h"
#include "machine/cp932.h"

namespace render::font {

namespace {

constexpr int lead_slots = 60, trails = 189;

// The double-byte glyphs as the compositor reads them, unpacked from the
// generated table once, when a full-width character is first drawn: each
// half 16 rows, and the glyph number of each code.
struct FullTable {
    std::vector<std::array<std::uint8_t, 16>> left, right;
    std::array<std::array<std::uint16_t, trails>, lead_slots> index{};
};

void unpack_index(FullTable& t) {
    std::uint16_t* code = &t.index[0][0];
    std::uint16_t* const end = code + lead_slots * trails;
    std::uint16_t next = 1;
    const std::uint8_t* run = font_table::full_index_runs;
    const std::uint8_t* const runs_end = run + font_table::full_index_runs_size;
    while (run < runs_end && code < end) {
        const std::uint8_t b = *run++;
        if (b == 0xFF) {
            if (runs_end - run < 2) break;
            const auto glyph = static_cast<std::uint16_t>(run[0] | run[1] << 8);
            *code++ = glyph < font_table::full_count ? glyph : 0;
            run += 2;
        } else if (b & 0x80) {
            code += std::min<std::ptrdiff_t>(b & 0x7F, end - code);
        } else {
            for (int i = 0; i < b && code < end; ++i, ++next) *code++ = next < font_table::full_count ? next : 0;
        }
    }
}

const FullTable& full_table() {
    static const FullTable table = [] {
        FullTable t;
        t.left.resize(font_table::full_count);
        t.right.resize(font_table::full_count);
        for (std::size_t n = 0; n < font_table::full_count; ++n) {
            std::copy_n(font_table::full_left[n], 15, t.left[n].begin());
            std::copy_n(font_table::full_right[n], 15, t.right[n].begin());
        }
        for (std::size_t i = 0; i + 4 <= font_table::full_bottom_size; i += 4) {
            const std::uint8_t* b = font_table::full_bottom + i;
            const std::size_t half = b[0] | b[1] << 8 | b[2] << 16;
            if (half / 2 < font_table::full_count) (half % 2 ? t.right : t.left)[half / 2][15] = b[3];
        }
        unpack_index(t);
        return t;
    }();
    return table;
}

}  // namespace

const std::uint8_t* half_width(std::uint8_t code) { return font_table::half[code]; }

FullGlyph full_width(std::uint8_t lead, std::uint8_t trail) {
    const FullTable& t = full_table();
    std::uint16_t glyph = 0;
    if (machine::is_sjis_lead(lead) && machine::is_sjis_trail(trail)) {
        const int slot = lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + 31;
        glyph = t.index[slot][trail - 0x40];
    }
    return {t.left[glyph].data(), t.right[glyph].data()};
}

std::size_t table_bytes() {
    return sizeof font_table::half + font_table::full_index_runs_size + font_table::full_count * 30 +
           font_table::full_bottom_size;
}

const char* source_file() { return font_table::source; }

}  // namespace render::font
