#include "background_output.h"

#include <pthread.h>
#include <signal.h>

#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "speaker_stream.h"

namespace host::audio {

// What the caller and the thread share: the thread keeps it as long as it
// runs, so that the caller may go meanwhile. The device is touched by the
// thread alone while it opens or closes it, and by the caller (under the
// lock) otherwise.
struct BackgroundOutput::Shared {
    explicit Shared(std::unique_ptr<AudioDevice> d) : device(std::move(d)) {}

    enum class State { closed, opening, open, closing };

    std::mutex mutex;
    std::unique_ptr<AudioDevice> device;
    State state = State::closed;
    bool want_open = false;  // what was asked for last
    SpeakerStream* stream = nullptr;
    std::optional<std::string> failure;
    bool working = false;  // the thread runs
    bool released = false;
};

BackgroundOutput::BackgroundOutput(std::unique_ptr<AudioDevice> device)
    : shared_(std::make_shared<Shared>(std::move(device))) {}

BackgroundOutput::~BackgroundOutput() { release(); }

void BackgroundOutput::open(SpeakerStream& stream) {
    const std::lock_guard<std::mutex> lock(shared_->mutex);
    if (shared_->released) return;
    shared_->stream = &stream;
    shared_->want_open = true;
    shared_->failure.reset();
    // Hushed by a close the thread has not come to yet: it plays on.
    if (shared_->state == Shared::State::open) shared_->device->play();
    start_work();
}

bool BackgroundOutput::lost() {
    const std::lock_guard<std::mutex> lock(shared_->mutex);
    return shared_->state == Shared::State::open && shared_->want_open && shared_->device->lost();
}

void BackgroundOutput::close() {
    const std::lock_guard<std::mutex> lock(shared_->mutex);
    shared_->want_open = false;
    if (shared_->state == Shared::State::open) shared_->device->hush();
    start_work();
}

std::optional<std::string> BackgroundOutput::failed() {
    const std::lock_guard<std::mutex> lock(shared_->mutex);
    return std::exchange(shared_->failure, std::nullopt);
}

void BackgroundOutput::release() {
    const std::lock_guard<std::mutex> lock(shared_->mutex);
    if (shared_->released) return;
    shared_->released = true;
    shared_->want_open = false;
    if (shared_->state == Shared::State::open) shared_->device->hush();
}

// Under the lock.
void BackgroundOutput::start_work() {
    if (shared_->working || shared_->released) return;
    try {
        std::thread(work, shared_).detach();
        shared_->working = true;
    } catch (const std::system_error& e) {
        if (shared_->want_open) shared_->failure = std::string("no thread for it: ") + e.what();
        shared_->want_open = false;
    }
}

void BackgroundOutput::work(const std::shared_ptr<Shared>& shared) {
    pthread_setname_np(pthread_self(), "himando-audio");
    // Signals are the program's thread's to take, and the audio library's
    // threads, started from here, inherit this.
#ifndef _WIN32  // (where there are no signals to take)
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);
#endif
    Shared& s = *shared;
    std::unique_lock<std::mutex> lock(s.mutex);
    while (!s.released) {
        if (s.want_open && s.state == Shared::State::closed) {
            SpeakerStream& stream = *s.stream;
            s.state = Shared::State::opening;
            lock.unlock();
            std::optional<std::string> why;
            int period = 0;
            try {
                period = s.device->open(stream);
            } catch (const Failure& f) {
                why = f.message;
            }
            lock.lock();
            s.state = why ? Shared::State::closed : Shared::State::open;
            if (why && s.want_open) {
                s.failure = why;
                s.want_open = false;
            }
            // The stream is the caller's: touched only while it is wanted
            // (the caller releases the output before the stream goes).
            if (!why && s.want_open && !s.released) {
                stream.set_period(period);
                s.device->play();
            }
        } else if (!s.want_open && s.state == Shared::State::open) {
            s.state = Shared::State::closing;
            lock.unlock();
            s.device->close();
            lock.lock();
            s.state = Shared::State::closed;
        } else {
            break;
        }
    }
    s.working = false;
    lock.unlock();
    s.device->thread_ends();
}

}  // namespace host::audio
