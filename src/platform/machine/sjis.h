// Shift JIS (CP932) to Unicode, for showing the text plane on modern devices.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "text_plane.h"

namespace machine {

// One or two Shift JIS bytes to a code point; U+FFFD where CP932 has none.
char32_t sjis_to_codepoint(std::uint8_t lead, std::uint8_t trail = 0);

std::string utf8_encode(char32_t cp);

// Whole Shift JIS text to UTF-8.
std::string sjis_to_utf8(const std::string& sjis);

// What one text row shows, one entry per character (a full-width character
// is one entry spanning two cells).
struct RowChar {
    int col;       // first cell, from 1
    int width;     // 1 or 2 cells
    char32_t cp;
};
std::vector<RowChar> decode_row(const TextPlane& text, int row);

// A text row as UTF-8: each cell's character, full-width ones once.
std::string row_to_utf8(const TextPlane& text, int row);

}  // namespace machine
