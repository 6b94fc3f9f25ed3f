// The text plane as Unicode, for showing it on modern devices and in
// snapshots.
#pragma once

#include <string>
#include <vector>

#include "cp932.h"
#include "text_plane.h"

namespace machine {

// What one text row shows, one entry per character (a full-width character
// is one entry spanning two cells; half of a broken pair is a blank).
struct RowChar {
    int col;    // first cell, from 1
    int width;  // 1 or 2 cells
    char32_t cp;
};
std::vector<RowChar> decode_row(const TextPlane& text, int row);

// A text row as UTF-8: each cell's character, full-width ones once.
std::string row_to_utf8(const TextPlane& text, int row);

}  // namespace machine
