#include "speaker_audio.h"

#include <pthread.h>

#include <utility>

#include "background_output.h"
#include "device_keeper.h"
#include "host/core/report.h"
#include "sdl_device.h"
#include "speaker_stream.h"

namespace host::audio {

namespace {

using Clock = std::chrono::steady_clock;

// How far past the device's next request a change is placed: one buffer,
// so that a tone of a sequence called up to a buffer late (the program's
// thread woken late) still lands on its sample.
constexpr int margin_samples = SdlDevice::buffer_samples;
// After the last tone's end went to the device, time for it to be played
// before the device is closed at the end of the run.
constexpr auto drain = std::chrono::milliseconds(4 * SdlDevice::buffer_samples * 1000 / SpeakerStream::default_rate);
// At the end of the run the last tones play out as long as the device goes
// on asking for samples, however slowly (a device paced by a loaded
// machine's timers falls behind real time); one that asks for none this
// long is given up on, and the wait is at most wait_limit.
constexpr auto stall_limit = std::chrono::milliseconds(600);
constexpr auto wait_limit = std::chrono::seconds(10);

}  // namespace

SpeakerAudio::SpeakerAudio() = default;

std::unique_ptr<SpeakerAudio> SpeakerAudio::open(bool mute, Clock::time_point run_start) {
    std::unique_ptr<SpeakerAudio> audio(new SpeakerAudio());
    if (mute) return audio;
    audio->stream_ = std::make_unique<SpeakerStream>(SpeakerStream::default_rate, margin_samples, run_start);
    audio->output_ = std::make_unique<BackgroundOutput>(std::make_unique<SdlDevice>());
    audio->keeper_ =
        std::make_unique<DeviceKeeper>(*audio->output_, *audio->stream_, [](const std::string& line) { report(line); });
    audio->keeper_->start(Clock::now());
    if (audio->keeper_->state() == DeviceKeeper::State::open) audio->start_watcher();
    return audio;
}

void SpeakerAudio::start_watcher() {
    std::unique_lock<std::mutex> lock(mutex_);
    const unsigned generation = ++generation_;
    wake_.notify_all();
    std::thread old = std::move(watcher_);
    lock.unlock();
    if (old.joinable()) old.join();
    watcher_ = std::thread(&SpeakerAudio::watch, this, generation);
}

void SpeakerAudio::watch(unsigned generation) {
    // Named, so that one can see it is there only while the device is open.
    pthread_setname_np(pthread_self(), "himando-audio");
    std::unique_lock<std::mutex> lock(mutex_);
    while (generation == generation_) {
        const Clock::time_point now = Clock::now();
        keeper_->look(now);
        const auto next = keeper_->next_look(now);
        if (!next) break;
        wake_.wait_until(lock, *next);
    }
}

void SpeakerAudio::tone_changed(const machine::ToneChange& change) {
    if (!keeper_) return;
    bool opened = false;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        opened = keeper_->tone_changed(change.ms, change.hz, Clock::now());
    }
    if (opened) start_watcher();
}

bool SpeakerAudio::can_sound() const {
    if (!keeper_) return false;
    const std::lock_guard<std::mutex> lock(mutex_);
    const auto state = keeper_->state();
    return state == DeviceKeeper::State::open || state == DeviceKeeper::State::resting;
}

void SpeakerAudio::run_stopped() {
    const std::lock_guard<std::mutex> lock(mutex_);
    cut_ = true;
}

SpeakerAudio::~SpeakerAudio() {
    if (!keeper_) return;
    {
        // The last changes may still be ahead of the device: let them play
        // (the end of a jingle), within reason; unless the run was stopped.
        const Clock::time_point give_up = Clock::now() + wait_limit;
        std::unique_lock<std::mutex> lock(mutex_);
        while (!cut_ && keeper_->state() == DeviceKeeper::State::open && Clock::now() < give_up) {
            const auto quiet = stream_->quiet_since();
            if (quiet && Clock::now() >= *quiet + drain) break;
            if (Clock::now() >= stream_->last_request_at() + stall_limit) break;
            lock.unlock();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            lock.lock();
        }
        keeper_->stop();
        // Whatever the device is doing meanwhile, it touches the stream no more.
        output_->release();
        ++generation_;
        wake_.notify_all();
    }
    if (watcher_.joinable()) watcher_.join();
}

}  // namespace host::audio
