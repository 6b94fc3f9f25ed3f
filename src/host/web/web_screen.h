// The PC-98 screen on the page's canvas: the composed frame as RGBA, the
// blinking block cursor drawn as in the window, and for each change the
// rectangles that changed (the cells the machine wrote, the cursor's cell
// at a blink), so that the page repaints those alone.
#pragma once

#include <cstdint>
#include <vector>

#include "host/core/cursor_blink.h"
#include "host/core/display.h"
#include "machine/machine.h"
#include "render/frame.h"

namespace host::web {

class WebScreen : public Display {
public:
    WebScreen();

    // 640 x 400 x 4 bytes each.
    const std::uint8_t* shown() const { return shown_.data(); }
    const std::uint8_t* clean() const { return clean_.data(); }

    // Hands the page what changed since the last time (cells of the planes,
    // the cursor, its blink), if anything did.
    void show(const machine::Machine& m, Clock::time_point now) override;
    // When the cursor next blinks, if it is shown and the page is seen: a
    // hidden page is woken when it shows again (web/host.js).
    std::optional<Clock::time_point> next_change(Clock::time_point now) const override;
    void keys_typed(Clock::time_point now) override { blink_.restart(now); }

    // The last picture, without the cursor, for good (the program has ended).
    void show_ended(const machine::Machine& m);

private:
    void hand_over(const machine::Machine& m, bool cursor_on);
    void copy_cell(int col, int row);
    void add_cell(int col, int row);

    render::FrameComposer composer_;
    std::vector<std::uint8_t> shown_;      // the frame with the cursor
    std::vector<std::uint8_t> clean_;      // without
    std::vector<int> rects_;               // x, y, width, height of each changed rectangle
    int cursor_col_ = 0, cursor_row_ = 0;  // where the picture on the page has it
    bool cursor_on_ = false;               // shown and lit in the picture on the page
    CursorBlink blink_;
};

}  // namespace host::web
