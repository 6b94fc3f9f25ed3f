// When the audio device is open: at rest it is closed, the next tone opens
// it again, an unplugged device turns the run silent with one line and the
// default device is tried again until one opens. A fake device, a clock of
// the test's own.
#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/audio/device_keeper.h"

namespace {

using host::audio::AudioOutput;
using host::audio::DeviceKeeper;
using host::audio::SpeakerStream;
using State = DeviceKeeper::State;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

class FakeOutput : public AudioOutput {
public:
    std::deque<bool> opens;     // what the next opens give (then: true)
    bool fails_writes = false;  // opens, then is gone at once (SDL: its first write failed)
    bool is_open = false;
    bool gone = false;
    // An output that opens in the background: its next opening fails
    // after open has returned, told by failed().
    bool fails_later = false;
    std::optional<std::string> failure;
    int opened = 0;
    int closed = 0;
    SpeakerStream* stream = nullptr;

    void open(SpeakerStream& s) override {
        const bool ok = opens.empty() || opens.front();
        if (!opens.empty()) opens.pop_front();
        if (!ok) throw host::Failure{"no card"};
        if (fails_later) {
            failure = "no card";
            return;
        }
        is_open = true;
        gone = fails_writes;
        ++opened;
        stream = &s;
    }
    bool lost() override { return is_open && gone; }
    std::optional<std::string> failed() override { return std::exchange(failure, std::nullopt); }
    void close() override {
        if (!is_open) return;
        is_open = false;
        ++closed;
    }
};

struct Rig {
    Clock::time_point t0 = Clock::time_point() + std::chrono::hours(1);
    SpeakerStream stream{48000, 384, t0};
    FakeOutput out;
    std::vector<std::string> lines;
    DeviceKeeper keeper{out, stream, [this](const std::string& l) { lines.push_back(l); }};

    Clock::time_point at(int ms) const { return t0 + milliseconds(ms); }
    // The device asks for 480 samples every 10 ms from `from` to `to`.
    void play(int from, int to) {
        std::int16_t buf[480];
        for (int ms = from; ms < to; ms += 10)
            if (out.is_open) stream.fill(buf, 480, at(ms));
    }
    // The watcher's looks, as speaker_audio.cpp makes them, up to ms.
    void watch(int ms) {
        while (const auto next = keeper.next_look(at(ms))) {
            if (*next > at(ms)) break;
            keeper.look(*next);
        }
    }
    // A beep at ms: 50 ms of 500 Hz; the device plays it through.
    bool beep(int ms) {
        const bool opened = keeper.tone_changed(ms, 500, at(ms));
        keeper.tone_changed(ms + 50, 0, at(ms + 50));
        play(ms, ms + 100);
        return opened;
    }
};

TEST(DeviceKeeper, RestsAfterTheLastSamplesHavePlayedAndTheNextToneOpensTheDeviceAgain) {
    Rig r;
    r.keeper.start(r.at(0));
    ASSERT_EQ(r.keeper.state(), State::open);
    EXPECT_FALSE(r.beep(0)) << "already open at the start";
    // The beep's end went to the device in the request at about 60 ms.
    const auto quiet = r.stream.quiet_since();
    ASSERT_TRUE(quiet);
    EXPECT_EQ(r.keeper.next_look(r.at(100)), *quiet + DeviceKeeper::hold);
    r.keeper.look(*quiet + DeviceKeeper::hold - milliseconds(1));
    EXPECT_EQ(r.keeper.state(), State::open) << "too soon";
    r.keeper.look(*quiet + DeviceKeeper::hold);
    EXPECT_EQ(r.keeper.state(), State::resting);
    EXPECT_EQ(r.out.closed, 1);
    EXPECT_FALSE(r.keeper.next_look(r.at(400))) << "nothing to watch while closed";

    // Silence while resting opens nothing; a tone does, from sample 0.
    EXPECT_FALSE(r.keeper.tone_changed(1000, 0, r.at(1000)));
    EXPECT_EQ(r.out.opened, 1);
    EXPECT_TRUE(r.beep(2000));
    EXPECT_EQ(r.out.opened, 2);
    EXPECT_EQ(r.keeper.state(), State::open);
    // While a tone sounds, the device is looked at now and then.
    r.keeper.tone_changed(3000, 700, r.at(3000));
    EXPECT_EQ(r.keeper.next_look(r.at(3000)), r.at(3000) + DeviceKeeper::hold);
    r.keeper.look(r.at(3000) + std::chrono::seconds(5));
    EXPECT_EQ(r.keeper.state(), State::open) << "a sounding tone is never cut";
    r.keeper.stop();
    EXPECT_EQ(r.out.closed, 2);
    EXPECT_TRUE(r.lines.empty());
}

TEST(DeviceKeeper, NoDeviceAtTheStartIsOneLineAndSilenceForTheWholeRun) {
    Rig r;
    r.out.opens = {false};
    r.keeper.start(r.at(0));
    EXPECT_EQ(r.keeper.state(), State::silent);
    EXPECT_FALSE(r.beep(100));
    EXPECT_FALSE(r.beep(5000));
    EXPECT_EQ(r.out.opened, 0);
    EXPECT_EQ(r.lines, std::vector<std::string>{"no audio device (no card); running silent"});
}

TEST(DeviceKeeper, AnUnpluggedDeviceGoesSilentWithOneLineAndTheDefaultDeviceIsTriedAgain) {
    const std::string gone = "audio device gone (unplugged); running silent until one comes back";
    struct Case {
        const char* name;
        bool noticed_by_look;  // else by the next tone
    };
    for (const Case c : {Case{"noticed while watching", true}, Case{"noticed at the next tone", false}}) {
        SCOPED_TRACE(c.name);
        Rig r;
        r.keeper.start(r.at(0));
        r.keeper.tone_changed(0, 1000, r.at(0));
        r.out.gone = true;
        r.out.opens = {false, true};  // no device for a while, then one
        if (c.noticed_by_look) {
            r.keeper.look(r.at(100));
            EXPECT_EQ(r.keeper.state(), State::lost);
            // At once and then at most once a second, silently.
            EXPECT_FALSE(r.keeper.tone_changed(200, 500, r.at(200)));
            EXPECT_EQ(r.out.opens.size(), 2u) << "tried again too soon";
        }
        EXPECT_FALSE(r.keeper.tone_changed(1500, 800, r.at(1500)));
        EXPECT_FALSE(r.keeper.tone_changed(1600, 0, r.at(1600)));
        EXPECT_FALSE(r.keeper.tone_changed(1700, 500, r.at(1700)));
        EXPECT_EQ(r.keeper.state(), State::lost);
        EXPECT_TRUE(r.keeper.tone_changed(4000, 500, r.at(4000)));
        EXPECT_EQ(r.keeper.state(), State::open);
        EXPECT_EQ(r.out.closed, 1);
        EXPECT_EQ(r.lines, std::vector<std::string>{gone});
    }
}

TEST(DeviceKeeper, ADeviceThatFailsEveryWriteIsToldOnceAndAgainOnlyAfterOneHasPlayed) {
    const std::string gone = "audio device gone (unplugged); running silent until one comes back";
    Rig r;
    r.out.fails_writes = true;
    r.keeper.start(r.at(0));
    // The title jingle: 23 tones 60 ms apart, then silence; the device is
    // opened again and again, and is gone again each time.
    for (int i = 0; i < 23; ++i) {
        r.keeper.tone_changed(60 * i, 1000 + 400 * i, r.at(60 * i));
        r.play(60 * i, 60 * i + 60);
        r.watch(60 * i + 59);
    }
    r.keeper.tone_changed(1380, 0, r.at(1380));
    r.watch(3000);
    EXPECT_GT(r.out.opened, 2) << "the default device is tried again";
    // Beeps later on, the same device.
    for (const int ms : {5000, 8000, 11000}) {
        r.beep(ms);
        r.watch(ms + 1000);
    }
    EXPECT_EQ(r.lines, std::vector<std::string>{gone}) << "told once";

    // A device that plays a beep through and rests: it has worked, so its
    // going is told again.
    r.out.fails_writes = false;
    r.beep(14000);
    r.watch(15000);
    ASSERT_EQ(r.keeper.state(), State::resting);
    EXPECT_EQ(r.lines.size(), 1u);
    r.keeper.tone_changed(16000, 700, r.at(16000));
    r.out.gone = true;
    r.keeper.look(r.at(16000) + DeviceKeeper::hold);
    EXPECT_EQ(r.keeper.state(), State::lost);
    EXPECT_EQ(r.lines, (std::vector<std::string>{gone, gone}));
}

TEST(DeviceKeeper, ADeviceUnpluggedAtRestIsToldAtTheNextTone) {
    Rig r;
    r.keeper.start(r.at(0));
    r.beep(0);
    r.keeper.look(r.at(1000));
    ASSERT_EQ(r.keeper.state(), State::resting);
    r.out.opens = {false};
    EXPECT_FALSE(r.beep(2000));
    EXPECT_EQ(r.keeper.state(), State::lost);
    EXPECT_EQ(r.lines, std::vector<std::string>{"audio device gone (no card); running silent until one comes back"});
    EXPECT_TRUE(r.beep(3500));
    EXPECT_EQ(r.lines.size(), 1u);
}

// An output that opens in the background counts as open at once; its
// failure, told afterwards, is taken at the next tone or look as a failure
// to open would have been: at the start, the run goes silent with one line;
// from a rest, the device is gone; on a retry, it is tried again later.
TEST(DeviceKeeper, AnOpeningThatFailsLaterIsTakenAtTheNextToneOrLook) {
    struct Case {
        const char* name;
        bool by_look;
        int from;  // 0: the start, 1: a rest, 2: a retry after the device went
        State after;
        std::vector<std::string> lines;
    };
    const std::string gone = "audio device gone (no card); running silent until one comes back";
    for (const Case& c : {
             Case{"at the start, taken at a tone",
                  false,
                  0,
                  State::silent,
                  {"no audio device (no card); running silent"}},
             Case{"at the start, taken at a look",
                  true,
                  0,
                  State::silent,
                  {"no audio device (no card); running silent"}},
             Case{"from a rest", false, 1, State::lost, {gone}},
             Case{"on a retry", false, 2, State::lost, {gone}},
         }) {
        SCOPED_TRACE(c.name);
        Rig r;
        int t = 0;
        if (c.from >= 1) {
            r.keeper.start(r.at(0));
            r.beep(0);
            r.keeper.look(r.at(1000));
            ASSERT_EQ(r.keeper.state(), State::resting);
            t = 2000;
        }
        if (c.from == 2) {
            r.out.opens = {false};  // the device is gone at the next tone
            r.beep(t);
            ASSERT_EQ(r.keeper.state(), State::lost);
            t += 2000;
        }
        r.out.fails_later = true;
        if (c.from == 0)
            r.keeper.start(r.at(t));
        else
            r.keeper.tone_changed(t, 500, r.at(t));
        EXPECT_EQ(r.keeper.state(), State::open) << "opening: open for now";
        EXPECT_TRUE(r.lines.size() == (c.from == 2 ? 1u : 0u)) << "nothing said while it opens";
        if (c.by_look)
            r.keeper.look(r.at(t + 10));
        else
            r.keeper.tone_changed(t + 60, 800, r.at(t + 60));
        EXPECT_EQ(r.keeper.state(), c.after);
        EXPECT_EQ(r.lines, c.lines);
        // Afterwards as any other failure: silent stays silent; a lost
        // device is tried again a second later.
        r.out.fails_later = false;
        EXPECT_EQ(r.keeper.tone_changed(t + 3000, 500, r.at(t + 3000)), c.after == State::lost);
    }
}

}  // namespace
