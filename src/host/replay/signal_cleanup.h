// A headless run ended by SIGINT, SIGTERM, SIGHUP or SIGPIPE (Ctrl+C, a
// timeout, a closed terminal or pipe) removes its part files first, then
// ends by the signal as it would have: nothing half-written is left behind.
#pragma once

namespace host::replay {

class SignalCleanup {
public:
    // From now on until the end of the object's life.
    SignalCleanup();
    ~SignalCleanup();
    SignalCleanup(const SignalCleanup&) = delete;
    SignalCleanup& operator=(const SignalCleanup&) = delete;
};

}  // namespace host::replay
