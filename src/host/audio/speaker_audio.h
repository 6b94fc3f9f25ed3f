// The PC-98 speaker on the host's audio device: a square wave at the
// sounding frequency, at a moderate volume. Tone changes are time-stamped in
// machine milliseconds and take effect at the matching sample (see
// speaker_stream.h), so each tone of a sequence lasts its length to the
// sample and tones follow without gaps.
//
// Contract with the host that owns the machine (host::ClockPump keeps it):
// the machine clock runs in real milliseconds since the run began. During a
// key wait the host sets the clock to the real time elapsed; a delay advances
// it by exactly its length and sleeps until real time has caught up, or
// within a sequence of tones until it is no more than tone_lead behind.
//
// Use: auto audio = SpeakerAudio::open(mute, run_start);
//      host::RealtimeSession session(options, run_start, *audio);
// (the window and the terminal do this).
// It needs only SDL's audio subsystem, no video, and leaves SIGINT and
// SIGTERM to the host (SDL installs no handlers of its own).
//
// At rest it costs nothing: the device is open only while tones sound and a
// quarter of a second after (device_keeper.h); a watcher thread of ours lives
// as long as the device is open and looks at it four times a second. The
// device is opened and closed on a thread of its own, never the program's
// (background_output.h): open returns at once, before SDL is even loaded,
// and the tones of the title's jingle wait for the device and play from
// their start once it is there. The first tone after a rest opens the
// device again, its first sample in the device's first buffer. Destroying
// the SpeakerAudio lets the last tones play out first (a jingle's end): as
// long as the device goes on taking samples, however slowly, and at most ten
// seconds; a run stopped from outside does not wait for them. It leaves the
// device open (hushed) and SDL up for the end of the process, which closes
// them without waiting for SDL's threads.
#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "host/core/sound_output.h"

namespace host::audio {

class AudioOutput;
class DeviceKeeper;
class SpeakerStream;

class SpeakerAudio : public SoundOutput {
public:
    // Starts opening the audio device, machine time 0 being run_start. With
    // mute it stays silent (and loads no SDL); when no device can be opened
    // it goes silent, saying so at the next tone or look in one line on
    // standard error, "himando: no audio device (SDL's reason); running
    // silent", and the run goes on.
    static std::unique_ptr<SpeakerAudio> open(bool mute, std::chrono::steady_clock::time_point run_start);

    void tone_changed(const machine::ToneChange& change) override;
    // Whether tones are heard: a device is open or opens at the next tone;
    // false when muted or running silent.
    bool can_sound() const override;
    void run_stopped() override;

    // The stream keeps each change until its sample.
    static constexpr std::chrono::milliseconds tone_lead = host::tone_lead;
    std::chrono::milliseconds lead() const override { return tone_lead; }

    SpeakerAudio(const SpeakerAudio&) = delete;
    SpeakerAudio& operator=(const SpeakerAudio&) = delete;
    ~SpeakerAudio() override;

private:
    SpeakerAudio();
    // The watcher: closes the device once it has rested, then ends.
    void watch(unsigned generation);
    void start_watcher();

    std::unique_ptr<SpeakerStream> stream_;
    std::unique_ptr<AudioOutput> output_;
    std::unique_ptr<DeviceKeeper> keeper_;  // null when muted
    mutable std::mutex mutex_;              // over keeper_ and the device
    std::condition_variable wake_;
    unsigned generation_ = 0;  // a watcher ends when this moves on
    std::thread watcher_;
    bool cut_ = false;  // the run was stopped: nothing need play out
};

}  // namespace host::audio
