// The PC-98 key buffer: 16-bit key values, key code in the high byte and the
// character in the low byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

namespace machine {

class Keyboard {
public:
    static constexpr std::size_t capacity = 16;

    // A full buffer drops the key, as the BIOS does; returns whether it was kept.
    bool push(std::uint16_t key) {
        if (queue_.size() >= capacity) return false;
        queue_.push_back(key);
        return true;
    }
    bool empty() const { return queue_.empty(); }
    std::size_t size() const { return queue_.size(); }
    std::uint16_t pop() {
        const std::uint16_t key = queue_.front();
        queue_.pop_front();
        ++keys_read_;
        return key;
    }
    // Keys the program has taken since the start.
    std::uint64_t keys_read() const { return keys_read_; }

private:
    std::deque<std::uint16_t> queue_;
    std::uint64_t keys_read_ = 0;
};

}  // namespace machine
