// Runs the machine on a virtual clock from a list of keys: each wait for a
// key takes the next one at once, each delay advances the clock by its
// length and returns. The same run every time, as fast as the machine goes.
// Scripted runs, the tests and the benchmarks all drive the program this way.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

#include "keys.h"
#include "machine.h"

namespace machine {

class KeyPump : public Pump {
public:
    // Running out of keys ends the run with HostStop{status_when_done}.
    explicit KeyPump(int status_when_done = 0) : status_when_done_(status_when_done) {}

    KeyPump& press(std::uint16_t key) {
        keys_.push_back(key);
        return *this;
    }
    KeyPump& press(std::initializer_list<std::uint16_t> keys) {
        keys_.insert(keys_.end(), keys);
        return *this;
    }
    // Types printable ASCII on the main keyboard (capitals and signs shifted).
    KeyPump& type(std::string_view text) {
        for (char c : text)
            if (const auto key = keys::for_char(c)) keys_.push_back(*key);
        return *this;
    }

    // These keys from now on, instead of any not yet handed over.
    void replace(std::vector<std::uint16_t> keys) {
        keys_ = std::move(keys);
        next_ = 0;
    }

    // How many keys the machine has been handed, and how many are left.
    std::size_t keys_handed() const { return next_; }
    std::size_t keys_left() const { return keys_.size() - next_; }

    void wait_for_key(Machine& m) override {
        before_key(m);
        if (next_ == keys_.size()) throw HostStop{status_when_done_};
        m.keyboard.push(keys_[next_++]);
    }

    void wait_for_time(Machine& m, std::uint32_t ms) override {
        const std::uint64_t target = m.now_ms() + ms;
        time_passes(m, target);
        m.set_clock(target);
    }

protected:
    // Called whenever the program waits for a key, before it is handed one.
    virtual void before_key(Machine& /*m*/) {}
    // Called when a delay is to take the clock to until, before it does.
    virtual void time_passes(Machine& /*m*/, std::uint64_t /*until*/) {}

private:
    std::vector<std::uint16_t> keys_;
    std::size_t next_ = 0;
    int status_when_done_;
};

}  // namespace machine
