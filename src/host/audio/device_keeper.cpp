/*
 * Steps a small state machine that decides when the audio output is opened, closed and tried
 * again. Tones and looks first take in the late failure of a background opening, then notice a
 * lost device, and only then act on the state. Openings go through open_from; a failure, immediate
 * or late, ends in open_failed, which picks the next state from the one the opening started in.
 */
#include "device_keeper.h"

#include <utility>

namespace host::audio {

namespace {

std::string reason(const std::string& why) { return why.empty() ? std::string("none found") : why; }

}  // namespace

DeviceKeeper::DeviceKeeper(AudioOutput& output, SpeakerStream& stream, std::function<void(const std::string&)> say)
    : output_(output), stream_(stream), say_(std::move(say)) {}

void DeviceKeeper::start(Clock::time_point now) { open_from(State::silent, now); }

// The stream restarts before the open because the output plays it from sample 0. True means only
// that nothing was thrown, so opened_from_ is kept for a failure that shows later.
bool DeviceKeeper::open_from(State from, Clock::time_point now) {
    stream_.restart(now);
    try {
        output_.open(stream_);
    } catch (const Failure& f) {
        open_failed(from, reason(f.message), now);
        return false;
    }
    state_ = State::open;
    opened_from_ = from;
    return true;
}

void DeviceKeeper::open_failed(State from, const std::string& why, Clock::time_point now) {
    switch (from) {
    case State::silent:  // the start of the run
        state_ = State::silent;
        say_("no audio device (" + why + "); running silent");
        break;
    case State::resting: lose(why, now); break;
    case State::open:
    case State::lost:
        state_ = State::lost;
        last_try_ = now;
        break;
    }
}

void DeviceKeeper::take_failed_opening(Clock::time_point now) {
    if (state_ != State::open) return;
    if (const auto why = output_.failed()) open_failed(opened_from_, reason(*why), now);
}

void DeviceKeeper::lose(const std::string& why, Clock::time_point now) {
    output_.close();
    state_ = State::lost;
    last_try_ = now;
    if (!told_gone_) say_("audio device gone (" + why + "); running silent until one comes back");
    told_gone_ = true;
}

bool DeviceKeeper::tone_changed(std::uint64_t ms, int hz, Clock::time_point now) {
    take_failed_opening(now);
    if (state_ == State::silent) return false;
    if (state_ == State::open && output_.lost()) {
        lose("unplugged", now);
        // Cleared so that this same tone, if it sounds, tries again without waiting out retry.
        last_try_.reset();  // the default device may be another one already
    }
    // With retry at 1 s, a try at 5.0 s holds back a tone at 5.6 s and lets one at 6.0 s through.
    const bool due = state_ == State::resting || (state_ == State::lost && (!last_try_ || now - *last_try_ >= retry));
    const bool opened = hz > 0 && due && open_from(state_, now);
    if (state_ == State::open) stream_.tone_changed(ms, hz, now);
    return opened;
}

void DeviceKeeper::look(Clock::time_point now) {
    take_failed_opening(now);
    if (state_ != State::open) return;
    if (output_.lost()) {
        lose("unplugged", now);
        return;
    }
    const auto quiet = stream_.quiet_since();
    // Quiet since 10.00 s, the device closes at the first look from 10.25 s on.
    if (quiet && now >= *quiet + hold) {
        output_.close();
        state_ = State::resting;
        told_gone_ = false;  // it played its tones through: it works
    }
}

std::optional<DeviceKeeper::Clock::time_point> DeviceKeeper::next_look(Clock::time_point now) {
    if (state_ != State::open) return std::nullopt;
    const auto quiet = stream_.quiet_since();
    // While tones sound, now and then (an unplugged device shows only then).
    return quiet ? *quiet + hold : now + hold;
}

void DeviceKeeper::stop() {
    if (state_ == State::open) output_.release();
    if (state_ != State::silent) state_ = State::resting;
}

}  // namespace host::audio
