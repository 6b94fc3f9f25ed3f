/*
 * Keeps the blink's phase as one start time, since_, from which lit and next_change count halves.
 */
#include "cursor_blink.h"

namespace host {

bool CursorBlink::follow(const machine::TextPlane& text, Clock::time_point now) {
    const bool moved = text.cursor_col() != col_ || text.cursor_row() != row_;
    // The first follow, with col_ still 0, keeps the start already set.
    if (moved && col_ != 0) since_ = now;
    col_ = text.cursor_col();
    row_ = text.cursor_row();
    visible_ = text.cursor_visible();
    return visible_ && lit(since_, now);
}

bool CursorBlink::lit(Clock::time_point since, Clock::time_point now) {
    if (now < since) return true;
    return (now - since) / half % 2 == 0;
}

std::optional<CursorBlink::Clock::time_point> CursorBlink::next_change(Clock::time_point now) const {
    if (!visible_) return std::nullopt;
    if (now < since_) return since_ + half;
    // 1200 ms after since_, this gives 1500 ms.
    return since_ + ((now - since_) / half + 1) * half;
}

}  // namespace host
