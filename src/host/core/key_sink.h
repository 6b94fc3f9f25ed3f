// Where the keys a real-time host hands the machine can go as well: a
// recording of the session (--record, a page's saved session).
#pragma once

#include <cstdint>

namespace host {

class KeySink {
public:
    virtual ~KeySink() = default;
    // The keyboard took key at ms, machine time (since the session began).
    virtual void typed(std::uint16_t key, std::uint64_t ms) = 0;
};

}  // namespace host
