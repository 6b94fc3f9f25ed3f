// When the audio device is open: from the start of the run, or from the
// first tone after a rest, until the speaker has been silent for `hold`
// after the last samples of a sequence went to the device (so the device
// has played them: the last thing it plays is silence, and a tone never
// ends in a cut half-wave). An unplugged device is noticed at the next
// look or tone; the run goes on silent, saying so once, and the default
// device is tried again at later tones (at most once a `retry`) until one
// opens. A device that opens but is gone again at once (SDL finds every
// write to it failing and reports it stopped, as it does for an unplugged
// one) is not told again and again: only a device that has played a
// sequence of tones through to its rest has worked, and only after that is
// a device's going told once more.
//
// An output that opens in the background (background_output.h) counts as
// open at once: tones go into the stream meanwhile and play once it is
// there. Its failure to open is taken at the next tone or look, as if the
// opening had failed then.
//
// No threads of its own: the program's thread calls tone_changed, a watcher
// calls look at the moments next_look names (speaker_audio.h); both under
// one lock, on a clock the caller gives.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "audio_output.h"
#include "speaker_stream.h"

namespace host::audio {

class DeviceKeeper {
public:
    using Clock = SpeakerStream::Clock;
    enum class State {
        silent,   // no device at the start, or muted: for the whole run
        open,     // the device plays
        resting,  // closed while the speaker is silent; opens at the next tone
        lost,     // gone during the run; tried again at the next tones
    };
    static constexpr Clock::duration hold = std::chrono::milliseconds(250);
    static constexpr Clock::duration retry = std::chrono::seconds(1);

    // say: how a line for the user goes out (host::report in the hosts).
    DeviceKeeper(AudioOutput& output, SpeakerStream& stream, std::function<void(const std::string&)> say);

    // The start of the run: opens the device, or says "no audio device
    // (REASON); running silent" and stays silent.
    void start(Clock::time_point now);
    // The speaker changed. True when this call opened the device.
    bool tone_changed(std::uint64_t ms, int hz, Clock::time_point now);
    // Closes the device if it has rested long enough or has gone.
    void look(Clock::time_point now);
    // When look should next be called; nothing while the device is closed.
    std::optional<Clock::time_point> next_look(Clock::time_point now);
    // The end of the run: lets the device go (AudioOutput::release).
    void stop();

    State state() const { return state_; }

private:
    void lose(const std::string& why, Clock::time_point now);
    // Opens the device from state from (silent: at the start); false when it did not open.
    bool open_from(State from, Clock::time_point now);
    void open_failed(State from, const std::string& why, Clock::time_point now);
    // An opening that has failed since: as if it had failed at once.
    void take_failed_opening(Clock::time_point now);

    AudioOutput& output_;
    SpeakerStream& stream_;
    std::function<void(const std::string&)> say_;
    State state_ = State::silent;
    State opened_from_ = State::silent;  // where the open device was opened from
    std::optional<Clock::time_point> last_try_;
    bool told_gone_ = false;  // said so, and no device has worked since
};

}  // namespace host::audio
