// A machine bound for a test, with keys to feed and a clock that a delay
// advances at once.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>

#include "platform/binding.h"
#include "platform/machine/machine.h"
#include "platform/machine/sjis.h"

namespace test {

// Feeds the queued keys one at a time; running out ends the program.
class ScriptedPump : public machine::Pump {
public:
    std::deque<std::uint16_t> keys;
    void wait_for_key(machine::Machine& m) override {
        if (keys.empty()) throw machine::HostStop{-1};
        m.keyboard.push(keys.front());
        keys.pop_front();
    }
    void wait_for_time(machine::Machine& m, std::uint32_t ms) override { m.advance_clock(ms); }
};

class MachineTest : public ::testing::Test {
protected:
    explicit MachineTest(const machine::Config& config = {}) : m(config), binding_(m, pump) {}

    std::string row(int r) const { return machine::row_to_utf8(m.text, r); }
    // Columns first..last of a row, as UTF-8 (full-width characters once).
    std::string cells(int r, int first, int last) const {
        std::string s;
        for (const auto& ch : machine::decode_row(m.text, r))
            if (ch.col >= first && ch.col <= last) s += machine::utf8_encode(ch.cp);
        return s;
    }
    std::uint16_t attr(int col, int r) const { return m.text.at(col, r).attr; }

    machine::Machine m;
    ScriptedPump pump;

private:
    pc98::Binding binding_;
};

// UTF-8 text in Shift JIS, for comparing with cell bytes.
std::string sjis(const std::string& utf8);

}  // namespace test
