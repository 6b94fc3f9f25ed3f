/*
 * Unpacks a glyph table once, in the constructor, into 16-row halves and an index from double-byte
 * code to glyph number, so that drawing needs only array lookups. Single-byte glyphs are read
 * straight from the table, which must therefore outlive the Glyphs object, as that object must
 * outlive the pointers it returns.
 */
#include "font.h"

#include <algorithm>
#include <cstddef>

#include "font_table.h"
#include "machine/cp932.h"

namespace render::font {

Glyphs::Glyphs(const font_table::Table& table) : table_(table), left_(table.count), right_(table.count) {
    for (std::size_t n = 0; n < table.count; ++n) {
        std::copy_n(table.left[n], 15, left_[n].begin());
        std::copy_n(table.right[n], 15, right_[n].begin());
    }
    for (std::size_t i = 0; i + 4 <= table.bottom_size; i += 4) {
        const std::uint8_t* b = table.bottom + i;
        const std::size_t half = b[0] | b[1] << 8 | b[2] << 16;
        // Half number 5 is glyph 2's right half: 5 / 2 = 2, and odd means right.
        if (half / 2 < table.count) (half % 2 ? right_ : left_)[half / 2][15] = b[3];
    }
    // The glyph number of each code, from the runs.
    std::uint16_t* code = &index_[0][0];
    std::uint16_t* const end = code + lead_slots * trails;
    // New glyphs are numbered from 1 because 0 is the blank one.
    std::uint16_t next = 1;
    const std::uint8_t* run = table.index_runs;
    const std::uint8_t* const runs_end = run + table.index_runs_size;
    while (run < runs_end && code < end) {
        const std::uint8_t b = *run++;
        if (b == 0xFF) {
            if (runs_end - run < 2) break;
            const auto glyph = static_cast<std::uint16_t>(run[0] | run[1] << 8);
            *code++ = glyph < table.count ? glyph : 0;
            run += 2;
        } else if (b & 0x80) {
            // Skipped codes keep the 0 that index_ starts with; 0x83 skips three, and the minimum
            // keeps code from passing the end.
            code += std::min<std::ptrdiff_t>(b & 0x7F, end - code);
        } else {
            for (int i = 0; i < b && code < end; ++i, ++next) *code++ = next < table.count ? next : 0;
        }
    }
}

const std::uint8_t* Glyphs::half_width(std::uint8_t code) const { return table_.half[code]; }

FullGlyph Glyphs::full_width(std::uint8_t lead, std::uint8_t trail) const {
    std::uint16_t glyph = 0;
    if (machine::is_sjis_lead(lead) && machine::is_sjis_trail(trail)) {
        const int slot = lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + 31;
        glyph = index_[slot][trail - 0x40];
    }
    // Codes that are not valid pairs arrive here with glyph 0, so the table must hold at least
    // that one.
    return {left_[glyph].data(), right_[glyph].data()};
}

std::size_t Glyphs::table_bytes() const {
    return sizeof table_.half[0] * 256 + table_.index_runs_size + table_.count * 30 + table_.bottom_size;
}

const char* Glyphs::source_file() const { return table_.source; }

const Glyphs& program() {
    static const Glyphs glyphs(font_table::program);
    return glyphs;
}

}  // namespace render::font
