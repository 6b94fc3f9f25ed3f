// The PC-98 screen as the monitor shows it: the text plane over the graphics
// plane, composed into 640 x 400 RGB pixels.
#pragma once

#include <cstdint>
#include <vector>

#include "machine/machine.h"

namespace render {

struct Frame {
    static constexpr int width = 640;
    static constexpr int height = 400;
    // 3 bytes a pixel (red, green, blue), row by row.
    std::vector<std::uint8_t> rgb = std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 3);

    const std::uint8_t* pixel(int x, int y) const { return &rgb[(static_cast<std::size_t>(y) * width + x) * 3]; }
};

// Composes the machine's screen into frame. The cursor is not drawn.
void compose(const machine::Machine& m, Frame& frame);

}  // namespace render
