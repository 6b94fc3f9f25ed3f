// A machine bound for a test, with keys to feed and a clock that a delay
// advances at once.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "machine/key_pump.h"
#include "machine/machine.h"
#include "machine/sjis.h"
#include "platform/binding.h"

namespace test {

class MachineTest : public ::testing::Test {
protected:
    explicit MachineTest(const machine::Config& config = {}, const pc98::GraphicsFaults& faults = {})
        : m(config), logged_(m.speaker.subscribe(tones)), binding_(m, pump, faults) {}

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
    // Running out of keys stops the program with status -1.
    machine::KeyPump pump{-1};
    machine::ToneLog tones;

private:
    machine::SpeakerSubscription logged_;
    pc98::Binding binding_;
};

// UTF-8 text in Shift JIS, for comparing with cell bytes.
inline std::string sjis(const std::string& utf8) { return machine::utf8_to_sjis(utf8); }

}  // namespace test
