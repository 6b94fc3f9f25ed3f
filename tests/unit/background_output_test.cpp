// The audio device opened and closed on a thread of its own: no caller
// waits for it, a device still opening plays once it is there (or is closed
// at once if it was closed meanwhile), a failure is told once, and letting
// go of the output never waits for the device. A device whose opening the
// test holds back.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "host/audio/background_output.h"
#include "host/audio/speaker_stream.h"

namespace {

using host::audio::AudioDevice;
using host::audio::BackgroundOutput;
using host::audio::SpeakerStream;
using namespace std::chrono_literals;

// What the device did, in order, shared with the test: the device itself
// belongs to the output (and to its thread, which may outlive it).
struct Journal {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> calls;
    bool may_open = false;  // the opening waits for this
    bool fail = false;
    bool gone = false;

    void note(const std::string& call) {
        const std::lock_guard<std::mutex> lock(mutex);
        calls.push_back(call);
        changed.notify_all();
    }
    void let_open(bool failing = false) {
        const std::lock_guard<std::mutex> lock(mutex);
        may_open = true;
        fail = failing;
        changed.notify_all();
    }
    // Waits until the device's calls are these (the thread ends its work
    // with the last of them).
    bool await(const std::vector<std::string>& want) {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, 10s, [&] { return calls == want; });
    }
    std::vector<std::string> now() {
        const std::lock_guard<std::mutex> lock(mutex);
        return calls;
    }
};

class HeldDevice : public AudioDevice {
public:
    explicit HeldDevice(std::shared_ptr<Journal> j) : j_(std::move(j)) {}
    int open(SpeakerStream&) override {
        {
            std::unique_lock<std::mutex> lock(j_->mutex);
            j_->calls.push_back("opening");
            j_->changed.notify_all();
            j_->changed.wait(lock, [&] { return j_->may_open; });
            if (j_->fail) {
                j_->calls.push_back("failed");
                j_->changed.notify_all();
                throw host::Failure{"no card"};
            }
        }
        j_->note("open");
        return 384;
    }
    void play() override { j_->note("play"); }
    void hush() override { j_->note("hush"); }
    bool lost() override {
        const std::lock_guard<std::mutex> lock(j_->mutex);
        return j_->gone;
    }
    void close() override { j_->note("close"); }

private:
    std::shared_ptr<Journal> j_;
};

struct Rig {
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
    SpeakerStream stream{48000, 384, std::chrono::steady_clock::now()};
    std::unique_ptr<BackgroundOutput> output =
        std::make_unique<BackgroundOutput>(std::make_unique<HeldDevice>(journal));
};

TEST(BackgroundOutput, OpeningNeverHoldsTheCallerAndTheDevicePlaysOnceItIsOpen) {
    Rig r;
    r.output->open(r.stream);  // returns while the device is held opening
    ASSERT_TRUE(r.journal->await({"opening"}));
    EXPECT_FALSE(r.output->lost()) << "not open yet, not lost";
    EXPECT_FALSE(r.output->failed());
    r.journal->let_open();
    ASSERT_TRUE(r.journal->await({"opening", "open", "play"}));
    // Closing hushes it at once, in the caller; it is closed in the background.
    r.output->close();
    EXPECT_EQ(r.journal->now().at(3), "hush");
    ASSERT_TRUE(r.journal->await({"opening", "open", "play", "hush", "close"}));
    // And opened again at the next open.
    r.output->open(r.stream);
    ASSERT_TRUE(r.journal->await({"opening", "open", "play", "hush", "close", "opening", "open", "play"}));
    r.journal->gone = true;
    EXPECT_TRUE(r.output->lost());
}

TEST(BackgroundOutput, ADeviceClosedOrReopenedWhileItOpensEndsAsLastAsked) {
    struct Case {
        const char* name;
        bool reopen;  // open again after the close, still while it opens
        std::vector<std::string> calls;
    };
    for (const Case& c : {Case{"closed", false, {"opening", "open", "close"}},
                          Case{"closed and opened again", true, {"opening", "open", "play"}}}) {
        SCOPED_TRACE(c.name);
        Rig r;
        r.output->open(r.stream);
        ASSERT_TRUE(r.journal->await({"opening"}));
        r.output->close();
        if (c.reopen) r.output->open(r.stream);
        r.journal->let_open();
        ASSERT_TRUE(r.journal->await(c.calls));
    }
}

TEST(BackgroundOutput, AFailedOpeningIsToldOnce) {
    Rig r;
    r.output->open(r.stream);
    r.journal->let_open(true);
    ASSERT_TRUE(r.journal->await({"opening", "failed"}));
    // The thread has told it by the time it is done; asked until then.
    std::optional<std::string> why;
    for (int i = 0; i < 1000 && !why; ++i) {
        why = r.output->failed();
        if (!why) std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(why, "no card");
    EXPECT_FALSE(r.output->failed()) << "told once";
}

TEST(BackgroundOutput, LettingGoNeverWaitsForTheDevice) {
    // Released while the device is held opening: the release is over while
    // the device is still held, and the device, once open, is neither
    // played nor closed (the end of the process closes it).
    Rig r;
    r.output->open(r.stream);
    ASSERT_TRUE(r.journal->await({"opening"}));
    std::thread releasing([&] {
        r.output.reset();
        r.journal->note("released");
    });
    const bool released = r.journal->await({"opening", "released"});
    r.journal->let_open();
    releasing.join();
    ASSERT_TRUE(released) << "the release waited for the opening";
    ASSERT_TRUE(r.journal->await({"opening", "released", "open"}));

    // Released while open: hushed at once, not closed.
    Rig open;
    open.output->open(open.stream);
    open.journal->let_open();
    ASSERT_TRUE(open.journal->await({"opening", "open", "play"}));
    open.output->release();
    EXPECT_EQ(open.journal->now(), (std::vector<std::string>{"opening", "open", "play", "hush"}));
}

}  // namespace
