// The beep shown instead of heard (the speaker muted, or no audio): the
// space around the screen turns grey for a moment, the window's margin and
// the page's alike.
#pragma once

#include <chrono>
#include <cstdint>

namespace host::beep_flash {

constexpr std::chrono::milliseconds length{150};
// Red, green and blue alike.
constexpr std::uint8_t grey = 170;

}  // namespace host::beep_flash
