/*
 * Opens the output for tones and closes it after silence or loss, with state_ deciding what each
 * call may do. start settles on open or silent, tone_changed reopens from resting or lost before
 * handing the change to the stream, and look closes. The stream is restarted before each opening
 * because the output plays it from sample 0.
 */
#include "device_keeper.h"

#include <utility>

namespace host::audio {

namespace {

std::string reason(const Failure& f) { return f.message.empty() ? std::string("none found") : f.message; }

}  // namespace

DeviceKeeper::DeviceKeeper(AudioOutput& output, SpeakerStream& stream, std::function<void(const std::string&)> say)
    : output_(output), stream_(stream), say_(std::move(say)) {}

void DeviceKeeper::start(Clock::time_point now) {
    stream_.restart(now);
    try {
        output_.open(stream_);
        state_ = State::open;
    } catch (const Failure& f) {
        state_ = State::silent;
        say_("no audio device (" + reason(f) + "); running silent");
    }
}

void DeviceKeeper::lose(const std::string& why, Clock::time_point now) {
    output_.close();
    state_ = State::lost;
    last_try_ = now;
    if (!told_gone_) say_("audio device gone (" + why + "); running silent until one comes back");
    told_gone_ = true;
}

bool DeviceKeeper::tone_changed(std::uint64_t ms, int hz, Clock::time_point now) {
    if (state_ == State::silent) return false;
    if (state_ == State::open && output_.lost()) {
        lose("unplugged", now);
        // lose has just set last_try_ to now; clearing it makes due true below, so a tone in this
        // same call tries again without waiting out retry.
        last_try_.reset();  // the default device may be another one already
    }
    bool opened = false;
    // After a failed try at 5.0 s, a tone at 5.4 s makes no attempt, while one at 6.0 s does.
    const bool due = state_ == State::resting || (state_ == State::lost && (!last_try_ || now - *last_try_ >= retry));
    if (hz > 0 && due) {
        stream_.restart(now);
        try {
            output_.open(stream_);
            state_ = State::open;
            opened = true;
        } catch (const Failure& f) {
            // Only the step from resting to lost goes through lose and may be reported; when
            // already lost, just the retry time moves.
            if (state_ == State::resting)
                lose(reason(f), now);
            else
                last_try_ = now;
        }
    }
    // Changes that come while the device is lost never reach the stream.
    if (state_ == State::open) stream_.tone_changed(ms, hz, now);
    return opened;
}

void DeviceKeeper::look(Clock::time_point now) {
    if (state_ != State::open) return;
    if (output_.lost()) {
        lose("unplugged", now);
        return;
    }
    const auto quiet = stream_.quiet_since();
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
    if (state_ == State::open) output_.close();
    // A lost device was already closed by lose; silent stays, as it holds for the whole run.
    if (state_ != State::silent) state_ = State::resting;
}

}  // namespace host::audio
