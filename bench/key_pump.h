// Runs the program from a list of keys on a virtual clock, as fast as the
// machine can, for measuring.
#pragma once

#include <deque>
#include <string>

#include "host/keymap.h"
#include "platform/machine/machine.h"

namespace bench {

class KeyPump : public machine::Pump {
public:
    std::deque<std::uint16_t> keys;

    // Types text on the main keyboard, then the named keys.
    KeyPump& type(const std::string& text) {
        for (char c : text) keys.push_back(*host::keys::for_char(c));
        return *this;
    }
    KeyPump& press(std::initializer_list<std::uint16_t> named) {
        keys.insert(keys.end(), named);
        return *this;
    }

    void wait_for_key(machine::Machine& m) override {
        if (keys.empty()) throw machine::HostStop{0};
        m.keyboard.push(keys.front());
        keys.pop_front();
    }
    void wait_for_time(machine::Machine& m, std::uint32_t ms) override { m.advance_clock(ms); }
};

}  // namespace bench
