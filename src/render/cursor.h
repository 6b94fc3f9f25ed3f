// The text cursor as the hosts that show the screen draw it: a block over the
// cell under it, in that cell's text colour.
#pragma once

#include "machine/text_plane.h"
#include "render/frame.h"

namespace render {

// Paints the text cursor into frame: the cell under the cursor, 8 x 16, in
// the text colour of that cell.
void draw_cursor(const machine::TextPlane& text, Frame& frame);

}  // namespace render
