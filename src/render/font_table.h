// The character generator table, generated from Unifont when the program is
// built (tools/make_font.cpp); read it through font.h.
#pragma once

#include <cstddef>
#include <cstdint>

namespace render::font_table {

// The Unifont file the table was made from.
extern const char source[];

// Single-byte codes: 16 rows, bit 7 the leftmost pixel; all zero where blank.
extern const std::uint8_t half[256][16];

// Double-byte codes: lead slot (0x81-0x9F are 0-30, 0xE0-0xFC 31-59) and
// trail byte - 0x40 to a glyph of full[]; 0 is the blank glyph.
extern const std::uint16_t full_index[60][189];

// 16 rows of two bytes, the left half then the right half.
extern const std::uint8_t full[][32];
extern const std::size_t full_count;

}  // namespace render::font_table
