/*
 * Packs each speaker change into a stream of bytes and reads it back. A change goes out as the
 * one-byte number of its step, or as the spelt_out mark followed by two variable-length numbers;
 * Reader undoes this in the same order, adding up the distances to get the time.
 */
#include "tone_history.h"

namespace host::replay {

void ToneHistory::put(std::uint8_t b) {
    // used_ starts at block_bytes, so the first byte allocates the first block without a case of
    // its own.
    if (used_ == block_bytes) {
        blocks_.push_back(std::make_unique<std::uint8_t[]>(block_bytes));
        used_ = 0;
    }
    blocks_.back()[used_++] = b;
}

// Seven bits a byte, the lowest first; the top bit says another follows.
void ToneHistory::put_number(std::uint64_t v) {
    // 300 goes out as 0xAC, 0x02: its low seven bits with the top bit set, then 300 >> 7 = 2.
    while (v >= 0x80) {
        put(static_cast<std::uint8_t>(v | 0x80));
        v >>= 7;
    }
    put(static_cast<std::uint8_t>(v));
}

void ToneHistory::tone_changed(const machine::ToneChange& change) {
    const Step step{change.ms - last_ms_, static_cast<std::uint32_t>(change.hz)};
    last_ms_ = change.ms;
    ++count_;
    // Only steps of less than 2^32 ms get a number: the key holds both.
    if (step.after <= 0xFFFFFFFF) {
        const std::uint64_t key = step.after << 32 | step.hz;
        if (const auto found = numbers_.find(key); found != numbers_.end()) {
            put(found->second);
            return;
        }
        // Numbers run from 0 to 254, so none can be taken for the mark 0xFF.
        if (steps_.size() < spelt_out) {
            const auto number = static_cast<std::uint8_t>(steps_.size());
            numbers_.emplace(key, number);
            steps_.push_back(step);
            put(number);
            return;
        }
    }
    put(spelt_out);
    put_number(step.after);
    put_number(step.hz);
}

std::uint8_t ToneHistory::Reader::byte() {
    if (pos_ == block_bytes) {
        ++block_;
        pos_ = 0;
    }
    return history_.blocks_[block_][pos_++];
}

std::uint64_t ToneHistory::Reader::number() {
    std::uint64_t v = 0;
    for (int shift = 0;; shift += 7) {
        const std::uint8_t b = byte();
        v |= static_cast<std::uint64_t>(b & 0x7F) << shift;
        if (b < 0x80) return v;
    }
}

bool ToneHistory::Reader::next(machine::ToneChange& change) {
    // The count marks the end, as the last block is usually only partly filled.
    if (read_ == history_.count_) return false;
    ++read_;
    const std::uint8_t b = byte();
    Step step{};
    if (b == spelt_out) {
        step.after = number();
        step.hz = static_cast<std::uint32_t>(number());
    } else {
        step = history_.steps_[b];
    }
    ms_ += step.after;
    change = {ms_, static_cast<int>(step.hz)};
    return true;
}

}  // namespace host::replay
