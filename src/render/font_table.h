// A character generator table, generated from Unifont when the program is
// built (tools/make_font.cpp); read it through font.h.
#pragma once

#include <cstddef>
#include <cstdint>

namespace render::font_table {

struct Table {
    // The Unifont file the table was made from.
    const char* source;

    // Single-byte codes: 16 rows, bit 7 the leftmost pixel; all zero where blank.
    const std::uint8_t (*half)[16];

    // The glyph number of each double-byte code, lead slot by lead slot (0x81-
    // 0x9F are 0-30, 0xE0-0xFC 31-59), trail bytes 0x40-0xFC in each; 0 is the
    // blank glyph. As runs: a byte 0x01-0x7F is that many codes taking the next
    // new glyph numbers, 0x81-0xFE that many blank codes, and 0xFF followed by
    // two bytes (low first) one code taking an earlier glyph.
    const std::uint8_t* index_runs;
    std::size_t index_runs_size;

    // Rows 0-14 of the glyphs' left halves, and of their right halves, one byte
    // each (count glyphs). Row 15 is blank but where bottom says otherwise:
    // four bytes for each such half, its number (glyph x 2, + 1 for the right
    // half; three bytes, low first) and the row.
    const std::uint8_t (*left)[15];
    const std::uint8_t (*right)[15];
    std::size_t count;
    const std::uint8_t* bottom;
    std::size_t bottom_size;
};

// The table the program draws with: the whole font, or on the page only the
// double-byte characters the program's texts hold (cmake/font.cmake).
extern const Table program;

}  // namespace render::font_table
