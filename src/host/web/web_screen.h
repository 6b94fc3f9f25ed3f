// The PC-98 screen on the page's canvas: the composed frame as RGBA, the
// blinking block cursor drawn as in the window, handed to the page only when
// something visible changed.
#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

#include "machine/machine.h"
#include "render/frame.h"

namespace host::web {

class WebScreen {
public:
    using Clock = std::chrono::steady_clock;

    // 640 x 400 x 4 bytes each.
    const std::uint8_t* shown() const { return shown_.data(); }
    const std::uint8_t* clean() const { return clean_.data(); }

    // Hands the page the machine's screen if anything visible changed since
    // the last time (the planes, the cursor, its blink).
    void show(const machine::Machine& m, Clock::time_point now);
    // The last picture, without the cursor, for good (the program has ended).
    void show_ended(const machine::Machine& m);
    // When the cursor next blinks, if it is shown.
    bool next_change(Clock::time_point now, Clock::time_point& when) const;
    // The cursor starts a new blink, lit (after a key, say).
    void restart_blink(Clock::time_point now) { blink_since_ = now; }

private:
    void compose(const machine::Machine& m, Clock::time_point now);
    void hand_over(const machine::TextPlane& text, bool cursor_on);

    render::Frame frame_;
    render::Frame with_cursor_;
    std::vector<std::uint8_t> shown_ = std::vector<std::uint8_t>(render::Frame::width * render::Frame::height * 4);
    std::vector<std::uint8_t> clean_ = shown_;
    bool composed_ = false;
    bool painted_ = false;
    std::uint64_t text_gen_ = 0, graphics_gen_ = 0;
    int cursor_col_ = 0, cursor_row_ = 0;
    bool cursor_on_ = false;
    bool cursor_visible_ = false;
    Clock::time_point blink_since_ = Clock::now();
};

}  // namespace host::web
