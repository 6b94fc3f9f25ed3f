// The PC-98 speaker: a tone of some frequency, or silence. It keeps only what
// it sounds now; whoever wants the changes (an audio device, a recording, a
// log) subscribes to them, for as long as its subscription lives.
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

class Speaker;

// A listener's place among the speaker's: it hears every change until this
// ends (or the speaker does). Movable, not copyable.
class [[nodiscard]] SpeakerSubscription {
public:
    SpeakerSubscription() = default;
    SpeakerSubscription(SpeakerSubscription&& other) noexcept;
    SpeakerSubscription& operator=(SpeakerSubscription&& other) noexcept;
    SpeakerSubscription(const SpeakerSubscription&) = delete;
    SpeakerSubscription& operator=(const SpeakerSubscription&) = delete;
    ~SpeakerSubscription() { end(); }

    // Stops hearing changes now.
    void end();

private:
    friend class Speaker;
    // Takes its place in the speaker's list: made where it is returned to
    // (a prvalue), so the place it takes is its own.
    SpeakerSubscription(Speaker* speaker, SpeakerListener* listener);

    Speaker* speaker_ = nullptr;
    SpeakerListener* listener_ = nullptr;
};

class Speaker {
public:
    Speaker() = default;
    // A copy sounds the same tone, with no one listening to it (a machine
    // copied for a benchmark, say); assigning keeps one's own listeners.
    Speaker(const Speaker& other) : hz_(other.hz_) {}
    Speaker& operator=(const Speaker& other) {
        hz_ = other.hz_;
        return *this;
    }
    ~Speaker();

    // Every listener hears the change, in the order they subscribed.
    void set(std::uint64_t now_ms, int hz);
    int hz() const { return hz_; }

    SpeakerSubscription subscribe(SpeakerListener& listener);

private:
    friend class SpeakerSubscription;

    int hz_ = 0;
    std::vector<SpeakerSubscription*> subscriptions_;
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
