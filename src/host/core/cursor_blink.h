// The text cursor's blink, as every host that draws the cursor itself shows
// it: lit for half a second, dark for half a second, from the moment it was
// last moved or a key was typed (so a cursor that moves shows at once).
#pragma once

#include <chrono>
#include <optional>

#include "machine/text_plane.h"

namespace host {

class CursorBlink {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr Clock::duration half = std::chrono::milliseconds(500);

    explicit CursorBlink(Clock::time_point now = Clock::now()) : since_(now) {}

    // A key was typed: a new blink starts, lit.
    void restart(Clock::time_point now) { since_ = now; }
    // Nothing blinks any more until the next follow (the program has ended).
    void stop() { visible_ = false; }

    // Follows the text plane's cursor (a move starts a new blink) and says
    // whether the cursor shows lit at now: never while it is hidden.
    bool follow(const machine::TextPlane& text, Clock::time_point now);

    // Whether a blink that started at since is lit at now.
    static bool lit(Clock::time_point since, Clock::time_point now);
    // When the cursor next turns on or off: none while it is hidden.
    std::optional<Clock::time_point> next_change(Clock::time_point now) const;

private:
    Clock::time_point since_;
    int col_ = 0, row_ = 0;  // where it was last followed; 0: never
    bool visible_ = false;
};

}  // namespace host
