/*
 * Fills one cell's rectangle in the frame with a single colour, so the glyph there is lost until
 * that cell is composed again.
 */
#include "cursor.h"

#include "palette.h"

namespace render {

void draw_cursor(const machine::TextPlane& text, Frame& frame) {
    const int col = text.cursor_col();
    const int row = text.cursor_row();
    // A position off the plane leaves the frame untouched.
    if (col < 1 || col > machine::TextPlane::cols || row < 1 || row > machine::TextPlane::rows) return;
    const Rgb c = text_colour(text.at(col, row).attr & machine::attr_bits::colour);
    const PixelRect r = cell_rect({col, row});
    for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x) {
            // Pixel (8, 16) starts at byte (16 x 640 + 8) x 3 = 30744.
            std::uint8_t* p = &frame.rgb[(static_cast<std::size_t>(y) * Frame::width + x) * 3];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
        }
}

}  // namespace render
