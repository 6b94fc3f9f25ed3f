// A crash (SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL) while the terminal is
// ours: the handler gives it back from what was saved at the start (its
// modes, and the bytes that leave the alternate screen, show the cursor and
// remove the images), with nothing but async-signal-safe calls, then the
// process dies by the same signal.
#pragma once

#include <string>

namespace host::terminal {

class CrashRestore {
public:
    // The terminal's modes as they are now, before it is taken.
    CrashRestore();
    // The handlers put back as they were.
    ~CrashRestore();
    CrashRestore(const CrashRestore&) = delete;
    CrashRestore& operator=(const CrashRestore&) = delete;

    // From now on a crash writes leave (cut to what fits the handler's
    // buffer) and restores the modes.
    void arm(const std::string& leave);
    // The terminal given back: a crash is the default's again.
    void disarm();
};

}  // namespace host::terminal
