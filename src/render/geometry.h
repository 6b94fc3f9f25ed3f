// The screen's geometry, as every host that shows it draws it: 640 x 400
// pixels, 80 x 25 text cells of 8 x 16 pixels each.
#pragma once

#include <vector>

#include "machine/text_plane.h"

namespace render {

constexpr int screen_width = 640;
constexpr int screen_height = 400;
constexpr int cell_width = 8;
constexpr int cell_height = 16;
static_assert(screen_width == machine::TextPlane::cols * cell_width);
static_assert(screen_height == machine::TextPlane::rows * cell_height);

// A text cell, counted from 1 like the machine's.
struct CellSpot {
    int col, row;
    bool operator==(const CellSpot&) const = default;
};

// A rectangle of the screen's pixels.
struct PixelRect {
    int x, y, width, height;
    bool operator==(const PixelRect&) const = default;
};

constexpr PixelRect cell_rect(CellSpot c) {
    return {(c.col - 1) * cell_width, (c.row - 1) * cell_height, cell_width, cell_height};
}

// Cells as rectangles: neighbours in a row, one after the other in the
// list, make one.
std::vector<PixelRect> row_runs(const std::vector<CellSpot>& cells);

}  // namespace render
