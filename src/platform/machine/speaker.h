// The PC-98 speaker: a tone of some frequency, or silence. Every change is
// kept with the time of the machine clock at which it happened.
#pragma once

#include <cstdint>
#include <vector>

namespace machine {

struct ToneChange {
    std::uint64_t ms;
    int hz;  // 0 is silence
};

// Told of every change as it happens (an audio device, say).
class SpeakerListener {
public:
    virtual ~SpeakerListener() = default;
    virtual void tone_changed(const ToneChange& change) = 0;
};

class Speaker {
public:
    void set(std::uint64_t now_ms, int hz) {
        const ToneChange change{now_ms, hz};
        log_.push_back(change);
        hz_ = hz;
        if (listener_) listener_->tone_changed(change);
    }
    int hz() const { return hz_; }
    const std::vector<ToneChange>& log() const { return log_; }
    void set_listener(SpeakerListener* listener) { listener_ = listener; }

private:
    int hz_ = 0;
    std::vector<ToneChange> log_;
    SpeakerListener* listener_ = nullptr;
};

}  // namespace machine
