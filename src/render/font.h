// The PC-98 character generator: the glyph of every Shift JIS code, from
// GNU Unifont's Japanese glyphs, compiled into the program.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace render {

namespace font_table {
struct Table;
}

namespace font {

// A 16 x 16 glyph as its two 8 x 16 halves, each 16 rows of one byte.
struct FullGlyph {
    const std::uint8_t* left;
    const std::uint8_t* right;
};

// The glyphs of one generated table (font_table.h), as the compositor reads
// them: the double-byte glyphs unpacked when the table is opened.
class Glyphs {
public:
    explicit Glyphs(const font_table::Table& table);

    // The 8 x 16 glyph of a single-byte code: 16 rows of one byte, bit 7 the
    // leftmost pixel. Only ASCII 0x20-0x7E and the half-width katakana
    // 0xA1-0xDF have one; every other byte gives a blank glyph.
    const std::uint8_t* half_width(std::uint8_t code) const;
    // The glyph of a double-byte code, bit 7 of each row the leftmost pixel
    // of its half. Undefined codes, user-defined characters and characters
    // the table has no glyph for give a blank glyph.
    FullGlyph full_width(std::uint8_t lead, std::uint8_t trail) const;
    // Bytes the table takes in the program.
    std::size_t table_bytes() const;
    // The Unifont file the table was made from.
    const char* source_file() const;

private:
    static constexpr int lead_slots = 60, trails = 189;

    const font_table::Table& table_;
    std::vector<std::array<std::uint8_t, 16>> left_, right_;
    std::array<std::array<std::uint16_t, trails>, lead_slots> index_{};
};

// The program's glyphs (font_table::program), opened at the first use.
const Glyphs& program();

inline const std::uint8_t* half_width(std::uint8_t code) { return program().half_width(code); }
inline FullGlyph full_width(std::uint8_t lead, std::uint8_t trail) { return program().full_width(lead, trail); }
inline std::size_t table_bytes() { return program().table_bytes(); }
inline const char* source_file() { return program().source_file(); }

}  // namespace font

}  // namespace render
