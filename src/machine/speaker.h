// The PC-98 speaker: a tone of some frequency, or silence. It keeps only what
// it sounds now; whoever wants the changes (an audio device, a recording)
// listens for them.
#pragma once

#include <cstdint>
#include <vector>

namespace machine {

struct ToneChange {
    std::uint64_t ms;  // the machine clock at the change
    int hz;            // 0 is silence
    bool operator==(const ToneChange&) const = default;
};

// Told of every change as it happens.
class SpeakerListener {
public:
    virtual ~SpeakerListener() = default;
    virtual void tone_changed(const ToneChange& change) = 0;
};

class Speaker {
public:
    void set(std::uint64_t now_ms, int hz) {
        hz_ = hz;
        if (listener_) listener_->tone_changed({now_ms, hz});
    }
    int hz() const { return hz_; }
    void set_listener(SpeakerListener* listener) { listener_ = listener; }
    SpeakerListener* listener() const { return listener_; }

private:
    int hz_ = 0;
    SpeakerListener* listener_ = nullptr;
};

// Keeps every change, in order: a recording of what the speaker played.
class ToneLog : public SpeakerListener {
public:
    void tone_changed(const ToneChange& change) override { changes_.push_back(change); }
    const std::vector<ToneChange>& changes() const { return changes_; }

private:
    std::vector<ToneChange> changes_;
};

}  // namespace machine
