/*
 * Picks the nearer of two optional deadlines and turns a deadline into a millisecond timeout.
 */
#include "wake.h"

#include <algorithm>
#include <climits>

namespace host {

std::optional<WakeClock::time_point> earliest(std::optional<WakeClock::time_point> a,
                                              std::optional<WakeClock::time_point> b) {
    if (!a) return b;
    if (!b) return a;
    return std::min(*a, *b);
}

int wait_ms(std::optional<WakeClock::time_point> wake, WakeClock::time_point now) {
    if (!wake) return -1;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*wake - now).count();
    // A deadline 0.2 ms away gives 1, one 3 ms past gives 0, and one beyond INT_MAX ms is cut to
    // it.
    return static_cast<int>(std::clamp<long long>(left, 0, INT_MAX));
}

}  // namespace host
