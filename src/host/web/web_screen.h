// The PC-98 screen on the page's canvas: the composed frame as RGBA, and
// for each change the rectangles that changed (the cells the machine
// wrote), so that the page repaints those alone. The cursor is the page's
// to blink (web/host.js): it is told where the cursor is, in what colour,
// whether it shows and when a key started a new blink, so that waiting for
// a key the program sleeps until the key comes.
#pragma once

#include <cstdint>
#include <vector>

#include "host/core/display.h"
#include "machine/machine.h"
#include "render/frame.h"

namespace host::web {

class WebScreen : public Display {
public:
    WebScreen();

    // 640 x 400 x 4 bytes, without the cursor.
    const std::uint8_t* picture() const { return rgba_.data(); }

    // Hands the page what changed since the last time (cells of the planes,
    // the cursor), if anything did.
    void show(const machine::Machine& m, Clock::time_point now) override;
    // Nothing changes by itself: the page blinks the cursor.
    std::optional<Clock::time_point> next_change(Clock::time_point /*now*/) const override { return std::nullopt; }
    void keys_typed(Clock::time_point /*now*/) override { restart_blink_ = true; }

    // The last picture, without the cursor, for good (the program has ended).
    void show_ended(const machine::Machine& m);

private:
    // What the page was last told of the cursor.
    struct Cursor {
        int col = 0, row = 0;
        std::uint32_t rgb = 0;  // the text colour of the cell under it, 0xRRGGBB
        bool shown = false;
        bool operator==(const Cursor&) const = default;
    };

    void hand_over(const machine::Machine& m, bool cursor_allowed);
    void copy_cell(int col, int row);
    void add_cell(int col, int row);

    render::FrameComposer composer_;
    std::vector<std::uint8_t> rgba_;
    std::vector<int> rects_;  // x, y, width, height of each changed rectangle
    Cursor cursor_;
    bool restart_blink_ = false;  // keys came since the page was last told
};

}  // namespace host::web
