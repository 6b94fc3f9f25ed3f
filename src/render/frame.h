// The PC-98 screen as the monitor shows it: the text plane over the graphics
// plane, composed into 640 x 400 RGB pixels.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "geometry.h"
#include "machine/machine.h"

namespace render {

struct Frame {
    static constexpr int width = screen_width;
    static constexpr int height = screen_height;
    // 3 bytes a pixel (red, green, blue), row by row.
    std::vector<std::uint8_t> rgb = std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 3);

    const std::uint8_t* pixel(int x, int y) const { return &rgb[(static_cast<std::size_t>(y) * width + x) * 3]; }
};

// Composes the machine's screen into frame. The cursor is not drawn.
void compose(const machine::Machine& m, Frame& frame);

// Keeps a frame composed as the machine changes, recomposing only the cells
// whose character, attribute or graphics pixels changed: a blinking cursor
// or a typed key costs a cell, not a frame. The frame is always what
// compose() would give.
class FrameComposer {
public:
    static constexpr int cells = machine::TextPlane::cols * machine::TextPlane::rows;

    FrameComposer();
    ~FrameComposer();
    FrameComposer(const FrameComposer&) = delete;
    FrameComposer& operator=(const FrameComposer&) = delete;

    // Brings the frame up to date with m; returns the cells recomposed, row
    // by row (every cell the first time, and after the graphics plane opened,
    // closed or changed its colours).
    const std::vector<CellSpot>& update(const machine::Machine& m);
    const Frame& frame() const { return frame_; }

private:
    struct State;
    std::unique_ptr<State> state_;
    Frame frame_;
    bool valid_ = false;
    std::vector<CellSpot> changed_;
};

}  // namespace render
