/*
 * Fills the cursor's cell with a solid block, overwriting the frame's pixels there, so it has to
 * run after composing. A cursor outside the text plane paints nothing.
 */
#include "cursor.h"

#include "palette.h"

namespace render {

void draw_cursor(const machine::TextPlane& text, Frame& frame) {
    const int col = text.cursor_col();
    const int row = text.cursor_row();
    if (col < 1 || col > machine::TextPlane::cols || row < 1 || row > machine::TextPlane::rows) return;
    const Rgb c = text_colour(text.at(col, row).attr & machine::attr_bits::colour);
    // Cells count from 1, pixels from 0: row 2 covers y 16 to 31.
    for (int y = (row - 1) * 16; y < row * 16; ++y)
        for (int x = (col - 1) * 8; x < col * 8; ++x) {
            std::uint8_t* p = &frame.rgb[(static_cast<std::size_t>(y) * Frame::width + x) * 3];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
        }
}

}  // namespace render
