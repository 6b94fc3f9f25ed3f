/*
 * Joins cells into pixel rectangles in one pass, comparing each cell only with the last rectangle
 * made.
 */
#include "geometry.h"

namespace render {

std::vector<PixelRect> row_runs(const std::vector<CellSpot>& cells) {
    std::vector<PixelRect> rects;
    for (const CellSpot& c : cells) {
        const PixelRect r = cell_rect(c);
        // (1,1), (2,1) give one rectangle 16 wide; (2,1), (1,1) stay two.
        if (!rects.empty() && rects.back().y == r.y && rects.back().x + rects.back().width == r.x) {
            rects.back().width += r.width;
            continue;
        }
        rects.push_back(r);
    }
    return rects;
}

}  // namespace render
