// The PC-98 screen on the page's canvas: the composed frame as RGBA, the
// blinking block cursor drawn as in the window, handed to the page only when
// something visible changed.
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
    // 640 x 400 x 4 bytes each.
    const std::uint8_t* shown() const { return shown_.data(); }
    const std::uint8_t* clean() const { return clean_.data(); }

    // Hands the page the machine's screen if anything visible changed since
    // the last time (the planes, the cursor, its blink).
    void show(const machine::Machine& m, Clock::time_point now) override;
    // When the cursor next blinks, if it is shown.
    std::optional<Clock::time_point> next_change(Clock::time_point now) const override {
        return blink_.next_change(now);
    }
    void keys_typed(Clock::time_point now) override { blink_.restart(now); }

    // The last picture, without the cursor, for good (the program has ended).
    void show_ended(const machine::Machine& m);

private:
    void compose(const machine::Machine& m);
    void hand_over(const machine::TextPlane& text, bool cursor_on);

    render::Frame frame_;
    render::Frame with_cursor_;
    std::vector<std::uint8_t> shown_ = std::vector<std::uint8_t>(render::Frame::width * render::Frame::height * 4);
    std::vector<std::uint8_t> clean_ = shown_;
    bool composed_ = false;
    bool painted_ = false;
    std::uint64_t text_gen_ = 0, graphics_gen_ = 0;
    bool cursor_on_ = false;
    CursorBlink blink_;
};

}  // namespace host::web
