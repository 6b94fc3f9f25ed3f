// The machine clock of the real-time hosts.
#include <gtest/gtest.h>

#include <deque>

#include "host/core/realtime_pump.h"
#include "host/core/realtime_session.h"
#include "machine/keys.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// A host whose events are scripted: each wait takes the real time given, and
// a key may come with it.
class FakeHost : public host::RealtimePump {
public:
    struct Wait {
        milliseconds takes;  // real time the wait lasts (capped by its deadline unless overrun)
        std::uint16_t key = 0;
        bool overrun = false;  // the wait ends past its deadline
    };
    explicit FakeHost(Clock::time_point start) : RealtimePump(start), now_(start) {}
    std::deque<Wait> waits;
    std::vector<std::optional<Clock::time_point>> deadlines;
    Clock::time_point now_;

protected:
    void pump_events(machine::Machine& m, std::optional<Clock::time_point> deadline) override {
        deadlines.push_back(deadline);
        if (waits.empty()) {
            if (!deadline) throw machine::HostStop{-1};
            now_ = std::max(now_, *deadline);
            return;
        }
        const Wait w = waits.front();
        waits.pop_front();
        now_ += w.takes;
        if (deadline && !w.overrun) now_ = std::min(now_, std::max(*deadline, now_ - w.takes));
        if (w.key) m.keyboard.push(w.key);
    }
    Clock::time_point now() const override { return now_; }
};

struct RealtimePumpTest : ::testing::Test {
    Clock::time_point start = Clock::time_point() + std::chrono::hours(5);
    machine::Machine m;
    FakeHost host{start};
};

TEST_F(RealtimePumpTest, AKeyWaitFollowsTheRealTimeElapsed) {
    host.waits = {{milliseconds(700)}, {milliseconds(543), 0x1C0D}};
    host.wait_for_key(m);
    EXPECT_EQ(m.now_ms(), 1243u);
    EXPECT_EQ(m.keyboard.size(), 1u);
    // It waits without a deadline: until an event comes.
    for (const auto& d : host.deadlines) EXPECT_FALSE(d.has_value());
}

TEST_F(RealtimePumpTest, ADelayAdvancesTheClockByExactlyItsLengthAndEndsAtItsRealMoment) {
    // Events come during the delay (a key typed, a redraw); the delay still
    // ends at its moment and no earlier.
    host.waits = {{milliseconds(20), 0x0231}, {milliseconds(15)}};
    host.wait_for_time(m, 60);
    EXPECT_EQ(m.now_ms(), 60u);
    EXPECT_EQ(host.now_, start + milliseconds(60));
    for (const auto& d : host.deadlines) EXPECT_EQ(d, start + milliseconds(60));
    EXPECT_EQ(m.keyboard.size(), 1u);  // the key typed during it is kept
}

TEST_F(RealtimePumpTest, ALateDelayDoesNotPushTheFollowingOnesBack) {
    // The first wait overruns its 60 ms by 25; the next delay's deadline is
    // still its own moment (120 ms), so the sequence keeps its time.
    host.waits = {{milliseconds(85), 0, true}};
    host.wait_for_time(m, 60);
    EXPECT_EQ(m.now_ms(), 60u);
    host.wait_for_time(m, 60);
    EXPECT_EQ(m.now_ms(), 120u);
    EXPECT_EQ(host.deadlines.back(), start + milliseconds(120));
    EXPECT_EQ(host.now_, start + milliseconds(120));
}

TEST_F(RealtimePumpTest, TheClockNeverGoesBack) {
    m.set_clock(5000);  // ahead of the real time elapsed
    host.waits = {{milliseconds(10), 0x0231}};
    host.wait_for_key(m);
    EXPECT_EQ(m.now_ms(), 5000u);
    EXPECT_EQ(host.ms_at(start - milliseconds(3)), 0u);
}

}  // namespace

namespace {

// A host on a fake clock that types the given keys, one a key wait, and
// counts the beeps it is asked to show.
class BeepCounter : public host::RealtimePump {
public:
    BeepCounter(Clock::time_point start, std::vector<std::uint16_t> keys)
        : RealtimePump(start), now_(start), keys_(std::move(keys)) {}
    std::vector<std::uint64_t> beeps;  // the machine time of each

    void show_beep() override { beeps.push_back(machine_ ? machine_->now_ms() : 0); }

protected:
    void pump_events(machine::Machine& m, std::optional<Clock::time_point> deadline) override {
        machine_ = &m;
        if (deadline) {
            now_ = std::max(now_, *deadline);
            return;
        }
        if (next_ == keys_.size()) throw machine::HostStop{0};
        now_ += std::chrono::milliseconds(300);  // a person types
        m.keyboard.push(keys_[next_++]);
    }
    Clock::time_point now() const override { return now_; }

private:
    Clock::time_point now_;
    std::vector<std::uint16_t> keys_;
    std::size_t next_ = 0;
    const machine::Machine* machine_ = nullptr;
};

// Muted, the speaker is never heard: each sound it starts after a rest is
// shown once (the title's jingle, then the error beep of a rejected height),
// not each tone of it (the beep's two tones have 20 ms of silence between).
TEST(RealtimeSessionTest, AnUnheardSpeakerShowsEachSoundThatStartsFromSilence) {
    namespace k = machine::keys;
    struct Unheard : host::SoundOutput {
        void tone_changed(const machine::ToneChange&) override {}
        bool can_sound() const override { return false; }
    } unheard;
    host::RealtimeSession session({}, Clock::now(), unheard);
    BeepCounter host(session.start(), {*k::for_char('1'), k::ret, *k::for_char('9'), *k::for_char('9'), k::ret});
    session.run(host);
    ASSERT_EQ(host.beeps.size(), 2u);
    EXPECT_EQ(host.beeps[0], 0u);     // the jingle starts the run
    EXPECT_GT(host.beeps[1], 1380u);  // the rejected height, after the jingle
}

}  // namespace
