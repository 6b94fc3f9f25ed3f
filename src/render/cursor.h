// The text cursor as the hosts that show the screen draw it: a block over the
// cell under it, in that cell's text colour, blinking twice a second.
#pragma once

#include <chrono>

#include "machine/text_plane.h"
#include "render/frame.h"

namespace render {

// How long the cursor stays lit, and then dark.
constexpr auto blink_half = std::chrono::milliseconds(500);

// Paints the text cursor into frame: the cell under the cursor, 8 x 16, in
// the text colour of that cell.
void draw_cursor(const machine::TextPlane& text, Frame& frame);

// Whether the blinking cursor is lit at time now, blinking since since.
bool cursor_lit(std::chrono::steady_clock::time_point since, std::chrono::steady_clock::time_point now);
// The next moment after now at which it turns on or off.
std::chrono::steady_clock::time_point next_blink(std::chrono::steady_clock::time_point since,
                                                 std::chrono::steady_clock::time_point now);

}  // namespace render
