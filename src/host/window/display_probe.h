// Whether a display answers, asked with a deadline: a child process asks it
// (a bare connection to the window system, video.h) and says how it went,
// so that a display that never answers (a stopped X server, say) costs a
// few seconds, not the whole run, and SIGINT and SIGTERM end the wait.
#pragma once

#include <functional>
#include <string>

namespace host::window {

enum class DisplayAnswer {
    usable,       // a window system answered
    none,         // there is none, or it refused (why says how)
    silent,       // it did not answer within the deadline
    interrupted,  // SIGINT or SIGTERM came first
};

struct ProbeResult {
    DisplayAnswer display;
    std::string why;  // for none and silent
    int signal = 0;   // for interrupted
};

// ask: asks the display in the child; empty when it answered, else why not.
// meanwhile: what this process does while the child asks (it must not
// throw). A display that has not answered after display_grace_ms (or the
// deadline, if sooner) is told in one line at once, "...; waiting up to 3 s
// for it" and then: the wait is not a silent one.
ProbeResult probe_display(std::string (*ask)(), int deadline_ms, const std::string& then = "",
                          const std::function<void()>& meanwhile = {});

// The deadline himando gives a display, in milliseconds.
constexpr int display_deadline_ms = 3000;
// How long a display may take before the wait for it is told: a display
// that works answers well within it.
constexpr int display_grace_ms = 250;

}  // namespace host::window
