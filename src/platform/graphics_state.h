// What the graphics library remembers between calls.
#pragma once

namespace pc98 {

void reset_graphics_state();

}  // namespace pc98
