// The machine clock of the real-time hosts.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <deque>

#include "host/core/clock_pump.h"
#include "host/core/display_pump.h"
#include "host/core/realtime_session.h"
#include "host/core/script_player.h"
#include "host/core/wake.h"
#include "machine/keys.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// A host whose events are scripted: each wait takes the real time given, and
// a key may come with it.
class FakeHost : public host::ClockPump {
public:
    struct Wait {
        milliseconds takes;  // real time the wait lasts (capped by its deadline unless overrun)
        std::uint16_t key = 0;
        bool overrun = false;  // the wait ends past its deadline
    };
    explicit FakeHost(Clock::time_point start) : ClockPump(start), now_(start) {}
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

struct ClockPumpTest : ::testing::Test {
    Clock::time_point start = Clock::time_point() + std::chrono::hours(5);
    machine::Machine m;
    FakeHost host{start};
};

TEST_F(ClockPumpTest, AKeyWaitFollowsTheRealTimeElapsed) {
    host.waits = {{milliseconds(700)}, {milliseconds(543), 0x1C0D}};
    host.wait_for_key(m);
    EXPECT_EQ(m.now_ms(), 1243u);
    EXPECT_EQ(m.keyboard.size(), 1u);
    // It waits without a deadline: until an event comes.
    for (const auto& d : host.deadlines) EXPECT_FALSE(d.has_value());
}

TEST_F(ClockPumpTest, ADelayAdvancesTheClockByExactlyItsLengthAndEndsAtItsRealMoment) {
    // Events come during the delay (a key typed, a redraw); the delay still
    // ends at its moment and no earlier.
    host.waits = {{milliseconds(20), 0x0231}, {milliseconds(15)}};
    host.wait_for_time(m, 60);
    EXPECT_EQ(m.now_ms(), 60u);
    EXPECT_EQ(host.now_, start + milliseconds(60));
    for (const auto& d : host.deadlines) EXPECT_EQ(d, start + milliseconds(60));
    EXPECT_EQ(m.keyboard.size(), 1u);  // the key typed during it is kept
}

TEST_F(ClockPumpTest, ALateDelayDoesNotPushTheFollowingOnesBack) {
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

// A sequence of tones that sounds until machine time 1000.
struct SequenceUntil : host::ClockPump::SoundLead {
    Clock::duration lead_at(std::uint64_t until_ms) const override {
        return until_ms < 1000 ? milliseconds(100) : milliseconds(0);
    }
};

TEST_F(ClockPumpTest, WithinASequenceADelayEndsUpToTheLeadEarlyAndASilentOneWaitsItOut) {
    const SequenceUntil sequence;
    host.follow_sound(&sequence);
    for (int tone = 1; tone <= 15; ++tone) {
        host.wait_for_time(m, 60);
        EXPECT_EQ(m.now_ms(), 60u * tone);
        // Never further ahead of real time than the lead.
        EXPECT_LE(m.now_ms(), host.ms_at(host.now_) + 100) << "tone " << tone;
        EXPECT_EQ(host.deadlines.back(), start + milliseconds(60 * tone - 100));
    }
    EXPECT_EQ(host.now_, start + milliseconds(800));
    // The delay that ends at 1100 is after the sequence: real time catches up.
    host.wait_for_time(m, 200);
    EXPECT_EQ(host.now_, start + milliseconds(1100));
    EXPECT_EQ(m.now_ms(), 1100u);
}

TEST_F(ClockPumpTest, TheClockNeverGoesBack) {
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
class BeepCounter : public host::ClockPump {
public:
    BeepCounter(Clock::time_point start, std::vector<std::uint16_t> keys)
        : ClockPump(start), now_(start), keys_(std::move(keys)) {}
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

// The clock runs ahead of real time only while a sequence of tones sounds
// and is heard, by at most the sound output's lead: the title's jingle, then
// the error beep; never muted.
TEST(RealtimeSessionTest, TheClockRunsAheadByTheLeadOnlyWhileAHeardSequenceSounds) {
    namespace k = machine::keys;
    struct Heard : host::SoundOutput {
        bool heard = true;
        void tone_changed(const machine::ToneChange&) override {}
        bool can_sound() const override { return heard; }
        std::chrono::milliseconds lead() const override { return milliseconds(100); }
    };
    // Notes how far ahead of real time the clock is as each delay begins.
    class AheadWatch : public BeepCounter {
    public:
        using BeepCounter::BeepCounter;
        std::vector<std::int64_t> ahead;  // machine ms - real ms

    protected:
        void pump_events(machine::Machine& m, std::optional<Clock::time_point> deadline) override {
            BeepCounter::pump_events(m, deadline);
            if (deadline)
                ahead.push_back(static_cast<std::int64_t>(m.now_ms()) - static_cast<std::int64_t>(ms_at(now())));
        }
    };
    for (const bool heard : {true, false}) {
        Heard sound;
        sound.heard = heard;
        host::RealtimeSession session({}, Clock::now(), sound);
        AheadWatch host(session.start(), {*k::for_char('1'), k::ret, *k::for_char('9'), *k::for_char('9'), k::ret});
        session.run(host);
        ASSERT_FALSE(host.ahead.empty());
        const std::int64_t most = *std::max_element(host.ahead.begin(), host.ahead.end());
        if (heard) {
            EXPECT_GT(most, 60) << "heard";
            EXPECT_LE(most, 100) << "heard";
        } else {
            EXPECT_LE(most, 0) << "muted";
        }
    }
}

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

// The audio device still opening as the title's jingle starts: heard, as
// far as anyone knows. It fails a few tones in: the jingle is shown then,
// once, and the rejected height's beep at its start. A run the host stops
// tells the sound output (nothing more need play out); one that ends by
// itself does not.
TEST(RealtimeSessionTest, ASoundThatTurnsOutUnheardIsShownAndAStoppedRunIsTold) {
    namespace k = machine::keys;
    struct FailsLater : host::SoundOutput {
        int changes = 0;
        int stopped = 0;
        void tone_changed(const machine::ToneChange&) override { ++changes; }
        bool can_sound() const override { return changes < 4; }
        void run_stopped() override { ++stopped; }
    } sound;
    host::RealtimeSession session({}, Clock::now(), sound);
    BeepCounter host(session.start(), {*k::for_char('1'), k::ret, *k::for_char('9'), *k::for_char('9'), k::ret});
    session.run(host);
    ASSERT_EQ(host.beeps.size(), 2u);
    EXPECT_EQ(host.beeps[0], 180u);   // at the jingle's fourth tone, when it was known
    EXPECT_GT(host.beeps[1], 1380u);  // the rejected height, at its start
    EXPECT_EQ(sound.stopped, 1) << "the host stopped the run";

    // The program ends by itself (2 at the menu): not told.
    FailsLater ends;
    host::RealtimeSession ending({}, Clock::now(), ends);
    BeepCounter quitting(ending.start(), {*k::for_char('2')});
    ending.run(quitting);
    EXPECT_EQ(ends.stopped, 0);
}

}  // namespace

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

TEST(Wake, AWaitEndsAtTheEarlierMomentRoundedUpToAWholeMillisecond) {
    const Clock::time_point t0 = Clock::time_point() + std::chrono::hours(2);
    EXPECT_EQ(host::earliest(std::nullopt, std::nullopt), std::nullopt);
    EXPECT_EQ(host::earliest(t0, std::nullopt), t0);
    EXPECT_EQ(host::earliest(std::nullopt, t0), t0);
    EXPECT_EQ(host::earliest(t0 + milliseconds(5), t0 + milliseconds(3)), t0 + milliseconds(3));

    EXPECT_EQ(host::wait_ms(std::nullopt, t0), -1);                        // until an event
    EXPECT_EQ(host::wait_ms(t0 - milliseconds(4), t0), 0);                 // passed already
    EXPECT_EQ(host::wait_ms(t0 + std::chrono::microseconds(100), t0), 1);  // never early
    EXPECT_EQ(host::wait_ms(t0 + milliseconds(60), t0), 60);
    EXPECT_EQ(host::wait_ms(t0 + std::chrono::hours(24 * 365 * 100), t0), INT_MAX);  // far off
}

// A display that says when it changes by itself, and notes what it was told.
struct FakeDisplay : host::Display {
    std::optional<Clock::time_point> next;
    int shown = 0;
    std::vector<Clock::time_point> typed;
    void show(const machine::Machine&, Clock::time_point) override { ++shown; }
    std::optional<Clock::time_point> next_change(Clock::time_point now) const override {
        if (next && *next > now) return next;
        return std::nullopt;
    }
    void keys_typed(Clock::time_point now) override { typed.push_back(now); }
};

// A host whose waits take the time asked for (or until a key it has for
// that moment), on a fake clock.
class FakeDisplayHost : public host::DisplayPump {
public:
    FakeDisplayHost(Clock::time_point start, FakeDisplay& display) : DisplayPump(start, display), now_(start) {}
    std::vector<int> timeouts;                                 // each wait's timeout
    std::vector<std::pair<milliseconds, std::uint16_t>> keys;  // a key typed at that time from the start

protected:
    void take_events(machine::Machine& m) override {
        std::vector<std::uint16_t> come;
        while (!keys.empty() && now_ >= origin() + keys.front().first) {
            come.push_back(keys.front().second);
            keys.erase(keys.begin());
        }
        hand_keys(m, come);
    }
    void wait_for_events(machine::Machine&, int timeout_ms) override {
        timeouts.push_back(timeout_ms);
        const Clock::time_point until = timeout_ms < 0 ? Clock::time_point::max() : now_ + milliseconds(timeout_ms);
        const Clock::time_point key = keys.empty() ? Clock::time_point::max() : origin() + keys.front().first;
        if (key == Clock::time_point::max() && until == Clock::time_point::max()) throw machine::HostStop{-1};
        now_ = std::max(now_, std::min(until, key));
    }
    Clock::time_point now() const override { return now_; }

private:
    Clock::time_point origin() const { return time_of(0); }
    Clock::time_point now_;
};

TEST(DisplayPump, AKeyWaitWakesForTheDisplaysChangesAndTheKeyRestartsTheBlink) {
    const Clock::time_point t0 = Clock::time_point() + std::chrono::hours(3);
    FakeDisplay display;
    display.next = t0 + milliseconds(500);  // the cursor's blink
    FakeDisplayHost host(t0, display);
    host.keys = {{milliseconds(1200), 0x1C0D}};
    machine::Machine m;
    host.wait_for_key(m);
    ASSERT_EQ(m.keyboard.size(), 1u);
    EXPECT_EQ(m.keyboard.pop(), 0x1C0D);
    // Woken at the blink, then the display has nothing due: waits for the key.
    ASSERT_GE(host.timeouts.size(), 2u);
    EXPECT_EQ(host.timeouts[0], 500);
    EXPECT_EQ(display.typed, (std::vector<Clock::time_point>{t0 + milliseconds(1200)}));
    EXPECT_GE(display.shown, 2);
}

TEST(DisplayPump, ADelayWakesAtItsDeadlineOrTheDisplaysChangeWhicheverIsFirst) {
    const Clock::time_point t0 = Clock::time_point() + std::chrono::hours(3);
    FakeDisplay display;
    display.next = t0 + milliseconds(25);
    FakeDisplayHost host(t0, display);
    machine::Machine m;
    host.wait_for_time(m, 60);
    EXPECT_EQ(host.timeouts.front(), 25);
    EXPECT_EQ(host.timeouts.back(), 35);
    EXPECT_EQ(m.now_ms(), 60u);
}

TEST(DisplayPump, AKeyWaitWithAKeyInHandDoesNotSleep) {
    const Clock::time_point t0 = Clock::time_point() + std::chrono::hours(3);
    FakeDisplay display;
    FakeDisplayHost host(t0, display);
    host.keys = {{milliseconds(0), 0x0231}};
    machine::Machine m;
    host.wait_for_key(m);
    EXPECT_TRUE(host.timeouts.empty());
    EXPECT_EQ(m.keyboard.size(), 1u);
}

// A host that notes the first wait's timeout, and ends the run there.
class OneWaitHost : public host::DisplayPump {
public:
    OneWaitHost(Clock::time_point start, host::Display& display) : DisplayPump(start, display), now_(start) {}
    std::optional<int> timeout;

protected:
    void take_events(machine::Machine&) override {}
    void wait_for_events(machine::Machine&, int timeout_ms) override {
        timeout = timeout_ms;
        throw machine::HostStop{0};
    }
    Clock::time_point now() const override { return now_; }

private:
    Clock::time_point now_;
};

// A key due further off than the clocks count (a pause of centuries, or a
// year played at a sliver of the speed) is due at the clock's last moment:
// the host sleeps as long as it can, where the sum that overflowed woke it
// at once, for ever.
TEST(DisplayPump, AKeyDueBeyondWhatTheClockCountsIsSleptFor) {
    const Clock::time_point t0 = Clock::time_point() + std::chrono::hours(3);
    const struct {
        std::uint64_t pause_ms;
        double speed;
    } cases[] = {
        {std::uint64_t{2200} * 4294967295u, 1},  // 299 years
        {host::max_pauses_ms, 0.01},             // a century
        {host::max_pauses_ms, 1e-12},            // more than the clock holds, whatever it adds to
        {host::max_pauses_ms, 1e-300},
    };
    for (const auto& c : cases) {
        host::Script script;
        script.keys = {0x0131};
        script.pauses = {{0, c.pause_ms}};
        host::ScriptPlayer player(script, c.speed);
        FakeDisplay display;
        OneWaitHost host(t0, display);
        host.play(player);
        machine::Machine m;
        EXPECT_THROW(host.wait_for_key(m), machine::HostStop);
        EXPECT_EQ(host.timeout, INT_MAX) << c.pause_ms << " ms at " << c.speed;
        EXPECT_TRUE(m.keyboard.empty());
    }
}

}  // namespace
