// Every change the speaker made since the start of the run, in order: what
// each snapshot's "sound" lists. A run can make tens of millions of them
// (every refused entry is a beep of four), so they are kept in about a byte
// each: a change is its distance in time from the one before and its
// frequency, and the program plays only a few such pairs (its jingles' and
// its beep's tones), so each pair met is given a number the first time and
// is written as that number from then on. The bytes are kept in blocks that
// are never moved: the history never needs twice its size while it grows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "machine/speaker.h"

namespace host::replay {

class ToneHistory : public machine::SpeakerListener {
public:
    void tone_changed(const machine::ToneChange& change) override;
    std::size_t size() const { return count_; }

    // The changes one by one, from the first.
    class Reader {
    public:
        explicit Reader(const ToneHistory& history) : history_(history) {}
        // The next change; false after the last.
        bool next(machine::ToneChange& change);

    private:
        std::uint8_t byte();
        std::uint64_t number();

        const ToneHistory& history_;
        std::size_t block_ = 0;
        std::size_t pos_ = 0;
        std::size_t read_ = 0;
        std::uint64_t ms_ = 0;
    };

private:
    struct Step {
        std::uint64_t after;  // ms since the change before (mod 2^64)
        std::uint32_t hz;
    };
    static constexpr std::uint8_t spelt_out = 0xFF;  // then after and hz as numbers
    static constexpr std::size_t block_bytes = std::size_t{1} << 20;

    void put(std::uint8_t b);
    void put_number(std::uint64_t v);

    std::vector<std::unique_ptr<std::uint8_t[]>> blocks_;
    std::size_t used_ = block_bytes;  // of the last block
    std::size_t count_ = 0;
    std::uint64_t last_ms_ = 0;
    std::vector<Step> steps_;                                  // by number
    std::unordered_map<std::uint64_t, std::uint8_t> numbers_;  // by after << 32 | hz
};

}  // namespace host::replay
