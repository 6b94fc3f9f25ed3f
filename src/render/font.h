// The PC-98 character generator: the glyph of every Shift JIS code, from
// GNU Unifont's Japanese glyphs, compiled into the program.
#pragma once

#include <cstddef>
#include <cstdint>

namespace render::font {

// The 8 x 16 glyph of a single-byte code: 16 rows of one byte, bit 7 the
// leftmost pixel. Only ASCII 0x20-0x7E and the half-width katakana
// 0xA1-0xDF have one; every other byte gives a blank glyph.
const std::uint8_t* half_width(std::uint8_t code);

// A 16 x 16 glyph as its two 8 x 16 halves, each 16 rows of one byte.
struct FullGlyph {
    const std::uint8_t* left;
    const std::uint8_t* right;
};

// The glyph of a double-byte code, bit 7 of each row the leftmost pixel of
// its half. Undefined codes, user-defined characters and characters Unifont
// has no glyph for give a blank glyph.
FullGlyph full_width(std::uint8_t lead, std::uint8_t trail);

// Bytes the table takes in the program.
std::size_t table_bytes();

// The Unifont file the table was made from.
const char* source_file();

}  // namespace render::font
