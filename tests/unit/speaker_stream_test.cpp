// The speaker's samples: tone changes land on the samples of their moments.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/audio/speaker_audio.h"
#include "host/audio/speaker_stream.h"
#include "host/core/clock_pump.h"
#include "host/core/realtime_session.h"
#include "machine/keys.h"

namespace {

using host::ToneSynth;
using host::audio::SpeakerStream;
using Clock = std::chrono::steady_clock;
using std::chrono::microseconds;
using std::chrono::milliseconds;

constexpr int rate = 48000;
constexpr std::int16_t amp = 1000;

// Runs of equal samples: (value, length).
std::vector<std::pair<int, int>> runs(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
    std::vector<std::pair<int, int>> out;
    for (std::size_t i = from; i < to; ++i) {
        if (out.empty() || out.back().first != s[i])
            out.push_back({s[i], 1});
        else
            ++out.back().second;
    }
    return out;
}

TEST(ToneSynth, EachToneStartsHighAtItsSampleAndSilenceIsZero) {
    ToneSynth synth(rate, amp);
    synth.change(10, 12000);  // a period of 4 samples
    synth.change(30, 0);
    synth.change(40, 6000);   // 8 samples
    synth.change(48, 30000);  // above what the stream carries: not heard
    std::vector<std::int16_t> s(60);
    synth.render(s.data(), 25);
    synth.render(s.data() + 25, 35);  // across two device requests
    using R = std::vector<std::pair<int, int>>;
    EXPECT_EQ(runs(s, 0, 60), (R{{0, 10},
                                 {amp, 2},
                                 {-amp, 2},
                                 {amp, 2},
                                 {-amp, 2},
                                 {amp, 2},
                                 {-amp, 2},
                                 {amp, 2},
                                 {-amp, 2},
                                 {amp, 2},
                                 {-amp, 2},
                                 {0, 10},
                                 {amp, 4},
                                 {-amp, 4},
                                 {0, 12}}));
}

TEST(ToneSynth, AChangeWhoseSampleHasPassedTakesEffectAtOnce) {
    ToneSynth synth(rate, amp);
    std::vector<std::int16_t> s(20);
    synth.render(s.data(), 10);
    synth.change(3, 12000);
    synth.render(s.data() + 10, 10);
    EXPECT_EQ(s[9], 0);
    EXPECT_EQ(s[10], amp);
    EXPECT_EQ(s[12], -amp);
}

// A device asking for 480 samples every 10 ms on average (stretched by
// `slow`, a device clock that runs apart from the system's), each request
// late by up to 4 ms (as a real device's thread is), and a program whose
// calls come at given moments; both on a clock of the test's own.
constexpr int margin = 384;

struct DeviceRun {
    Clock::time_point start = Clock::time_point() + std::chrono::hours(1);
    SpeakerStream stream{rate, margin, start, amp};
    std::vector<std::int16_t> out;
    Clock::time_point device_from = start;  // the device's schedule begins here
    double slow = 1.0;
    int requests = 0;

    Clock::time_point next_request() const {
        const auto period = std::chrono::duration_cast<Clock::duration>(milliseconds(10) * slow);
        return device_from + period * (requests + 1) + microseconds((requests * 7919) % 4000);
    }
    // The device keeps asking until time t.
    void device_until(Clock::time_point t) {
        while (next_request() <= t) {
            const Clock::time_point at = next_request();
            ++requests;
            std::int16_t buf[480];
            stream.fill(buf, 480, at);
            out.insert(out.end(), buf, buf + 480);
        }
    }
    // The program calls sound(hz) at machine time ms, late by late_us.
    void call(std::uint64_t ms, int hz, int late_us = 0) {
        const Clock::time_point at = start + milliseconds(ms) + microseconds(late_us);
        device_until(at);
        stream.tone_changed(ms, hz, at);
    }
};

std::vector<std::size_t> sounding_edges(const std::vector<std::int16_t>& s) {
    std::vector<std::size_t> e;
    for (std::size_t i = 1; i < s.size(); ++i)
        if ((s[i] == 0) != (s[i - 1] == 0)) e.push_back(i);
    return e;
}

TEST(SpeakerStream, JingleTonesLastTheirLengthToTheSampleWhateverTheCallsLateness) {
    DeviceRun run;
    // 23 tones of 60 ms after 1 s of silence; each call a little late, by
    // varying amounts up to most of a buffer, as a busy program's are.
    std::uint64_t ms = 1000;
    for (int f = 1000; f < 10000; f += 400, ms += 60) run.call(ms, f, static_cast<int>((ms * 7919) % 7000));
    run.call(ms, 0, 3000);
    run.device_until(run.start + milliseconds(ms + 200));

    const auto edges = sounding_edges(run.out);
    ASSERT_EQ(edges.size(), 2u);
    EXPECT_EQ(edges[1] - edges[0], 23u * 2880u);
    // The first tone goes into the device's next request after the call.
    EXPECT_GE(edges[0], 1000u * 48 - 480);
    EXPECT_LE(edges[0], 1000u * 48 + 480 + margin);
    // Each tone begins with a high half-wave exactly 2880 samples after the
    // one before: tone k's first sample is high and its edges follow its period.
    for (int k = 0; k < 23; ++k) {
        const std::size_t p = edges[0] + static_cast<std::size_t>(k) * 2880;
        const int hz = 1000 + 400 * k;
        EXPECT_EQ(run.out[p], amp) << "tone " << k;
        const std::size_t half_end = p + static_cast<std::size_t>((rate + 2 * hz - 1) / (2 * hz));
        EXPECT_EQ(run.out[half_end], -amp) << "tone " << k;
        EXPECT_EQ(run.out[half_end - 1], amp) << "tone " << k;
    }
}

// The device still opening as the title's jingle starts (it opens on a
// thread of its own, SDL loaded first): the tones given meanwhile wait in
// the stream, and the jingle plays from its first tone, whole, from the
// device's first request on: late, never cut.
TEST(SpeakerStream, TonesGivenBeforeTheDeviceOpensPlayWholeFromItsFirstRequest) {
    for (const int opens_after_ms : {5, 300, 2000}) {
        SCOPED_TRACE(opens_after_ms);
        DeviceRun run;
        run.device_from = run.start + milliseconds(opens_after_ms);
        std::uint64_t ms = 0;
        for (int f = 1000; f < 10000; f += 400, ms += 60) run.call(ms, f);
        run.call(ms, 0);
        run.device_until(run.start + milliseconds(opens_after_ms + 2000));

        const auto edges = sounding_edges(run.out);
        ASSERT_EQ(edges.size(), 2u);
        EXPECT_LE(edges[0], 480u + margin) << "the first tone in the device's first request";
        EXPECT_EQ(edges[1] - edges[0], 23u * 2880u) << "every tone whole";
        EXPECT_EQ(run.out[edges[0]], amp);
    }
}

TEST(SpeakerStream, TonesOfOneSequenceKeepTheirSpacingAndANewSequenceIsPlacedAfresh) {
    DeviceRun run;
    // The error beep: 50 ms on, 20 off, 50 on, 20 off.
    run.call(500, 500);
    run.call(550, 0);
    run.call(570, 800);
    run.call(620, 0);
    // A device that fell 300 ms behind (stalled), then a new tone.
    run.device_until(run.start + milliseconds(2000));
    run.device_from += milliseconds(300);
    run.call(3000, 1000);
    run.call(3060, 0);
    run.device_until(run.start + milliseconds(3300));

    const auto edges = sounding_edges(run.out);
    ASSERT_EQ(edges.size(), 6u);
    EXPECT_EQ(edges[1] - edges[0], 2400u);
    EXPECT_EQ(edges[2] - edges[1], 960u);
    EXPECT_EQ(edges[3] - edges[2], 2400u);
    EXPECT_EQ(edges[5] - edges[4], 2880u);
    // Placed from what the device plays now, not from the old reckoning
    // (which would put it 300 ms late in the device's samples).
    const std::size_t device_at_call = (3000 - 300) * 48;
    EXPECT_GE(edges[4], device_at_call - 480);
    EXPECT_LE(edges[4], device_at_call + 480 + margin);
}

TEST(SpeakerStream, BeepAfterBeepOnASlowDeviceEachStartsWithinABufferOfItsCall) {
    // A device clock 1 % slow (as SDL's disk writer is): a reckoning kept from
    // the first beep would put each later one further behind.
    DeviceRun run;
    run.slow = 1.01;
    std::vector<std::size_t> calls;
    for (std::uint64_t ms = 500; ms < 10500; ms += 1000) {
        run.call(ms, 500);
        calls.push_back(run.out.size());  // where the device stands at the call
        run.call(ms + 50, 0);
        run.call(ms + 70, 800);
        run.call(ms + 120, 0);
    }
    run.device_until(run.start + milliseconds(11000));
    const auto edges = sounding_edges(run.out);
    ASSERT_EQ(edges.size(), 4 * calls.size());
    for (std::size_t b = 0; b < calls.size(); ++b) {
        EXPECT_LE(edges[4 * b] - calls[b], 480u + margin) << "beep " << b;
        EXPECT_EQ(edges[4 * b + 2] - edges[4 * b], 3360u) << "beep " << b;
    }
}

TEST(SpeakerStream, ALateCallDelaysItsToneByWholeSamplesAndDropsNothing) {
    DeviceRun run;
    run.call(500, 500);
    // The program's thread stalled: the end of the first tone and the start
    // of the second come together, 50 ms late; both samples have gone.
    run.call(550, 0, 50000);
    run.call(570, 800, 30000);
    run.call(620, 0);
    run.device_until(run.start + milliseconds(900));

    const auto edges = sounding_edges(run.out);
    ASSERT_EQ(edges.size(), 4u);
    // The first tone lasts on until the late call, the silence after it and
    // the second tone keep their lengths.
    EXPECT_GT(edges[1] - edges[0], 2400u);
    EXPECT_LE(edges[1] - edges[0], 2400u + 50 * 48 + 480);
    EXPECT_EQ(edges[2] - edges[1], 960u);
    EXPECT_EQ(edges[3] - edges[2], 2400u);
}

TEST(SpeakerStream, SilenceBeforeAnyToneAndRepeatsChangeNothing) {
    DeviceRun run;
    run.call(100, 0);
    run.call(200, 700);
    run.call(230, 700);  // the same tone again: it goes on, not restarted
    run.call(260, 0);
    run.device_until(run.start + milliseconds(500));
    const auto edges = sounding_edges(run.out);
    ASSERT_EQ(edges.size(), 2u);
    EXPECT_EQ(edges[1] - edges[0], 60u * 48);
}

TEST(SpeakerStream, QuietSinceTheRequestThatEndedTheLastToneAndRestartBeginsAtSampleZero) {
    DeviceRun run;
    EXPECT_EQ(run.stream.quiet_since(), run.start);
    run.call(100, 700);
    EXPECT_FALSE(run.stream.quiet_since());
    run.call(160, 0);
    run.device_until(run.start + milliseconds(165));
    EXPECT_FALSE(run.stream.quiet_since()) << "the end is still ahead of the device";
    run.device_until(run.start + milliseconds(400));
    const auto quiet = run.stream.quiet_since();
    ASSERT_TRUE(quiet);
    EXPECT_GT(*quiet, run.start + milliseconds(160));
    EXPECT_LT(*quiet, run.start + milliseconds(160 + 30));

    // The device closed and opened again at 2 s, the tone's call 3 ms late
    // (the opening took that long): its first sample is in the first request.
    const Clock::time_point reopened = run.start + milliseconds(2003);
    run.stream.restart(reopened);
    EXPECT_EQ(run.stream.quiet_since(), reopened);
    run.stream.tone_changed(2000, 1000, reopened);
    std::vector<std::int16_t> first(480);
    run.stream.fill(first.data(), first.size(), reopened);
    const auto edges = sounding_edges(first);
    ASSERT_EQ(edges.size(), 1u);
    EXPECT_EQ(edges[0], static_cast<std::size_t>(margin - 3 * 48));
}

}  // namespace

namespace {

// The whole program on the fake clock, its thread woken late at every delay
// (by up to 50 ms, as on a machine with every core busy), its speaker on a
// stream that a device drains 384 samples every 8 ms (with its own jitter):
// the tones after the first of each sequence must still land on their
// samples, which they do because the clock runs ahead by the lead while a
// sequence sounds.
class LateProgram : public host::ClockPump, public host::SoundOutput {
public:
    LateProgram(Clock::time_point start, std::chrono::milliseconds lead, std::vector<std::uint16_t> keys)
        : ClockPump(start), now_(start), stream_(rate, 384, start, amp), lead_(lead), keys_(std::move(keys)) {
        stream_.restart(start);
    }
    std::vector<std::int16_t> out;
    std::vector<std::size_t> key_at;  // the samples rendered when each key was typed
    Clock::time_point now_;

    void tone_changed(const machine::ToneChange& change) override {
        device_until(now_);
        stream_.tone_changed(change.ms, change.hz, now_);
    }
    bool can_sound() const override { return true; }
    std::chrono::milliseconds lead() const override { return lead_; }

    // The device plays on until t.
    void device_until(Clock::time_point t) {
        for (;;) {
            const Clock::time_point at =
                time_of(0) + milliseconds(8) * (requests_ + 1) + microseconds((requests_ * 7919) % 3000);
            if (at > t) return;
            ++requests_;
            std::int16_t buf[384];
            stream_.fill(buf, 384, at);
            out.insert(out.end(), buf, buf + 384);
        }
    }

protected:
    void pump_events(machine::Machine& m, std::optional<Clock::time_point> deadline) override {
        if (deadline) {
            // Woken late, by 0 to 50 ms.
            late_ = (late_ + 17) % 51;
            advance(std::max(now_, *deadline) + milliseconds(late_));
            return;
        }
        if (next_ == keys_.size()) throw machine::HostStop{0};
        advance(now_ + milliseconds(700));  // a person types
        key_at.push_back(out.size());
        m.keyboard.push(keys_[next_++]);
    }
    Clock::time_point now() const override { return now_; }

private:
    void advance(Clock::time_point t) {
        device_until(t);
        now_ = t;
    }

    SpeakerStream stream_;
    std::chrono::milliseconds lead_;
    std::vector<std::uint16_t> keys_;
    std::size_t next_ = 0;
    int requests_ = 0;
    int late_ = 0;
};

struct Piece {
    int hz;  // 0: silence
    int ms;
};

// Where each piece of a sequence starting at sample `from` is not as it
// should be: a tone starts high on its first sample and turns low after its
// first half-wave; silence is 0 throughout. Empty when all is right.
std::vector<std::string> misplaced(const std::vector<std::int16_t>& s, std::size_t from,
                                   const std::vector<Piece>& pieces) {
    std::vector<std::string> wrong;
    std::size_t p = from;
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        const std::size_t n = static_cast<std::size_t>(pieces[k].ms) * rate / 1000;
        if (p + n > s.size()) {
            wrong.push_back("piece " + std::to_string(k) + " beyond the recording");
            break;
        }
        const int hz = pieces[k].hz;
        if (hz == 0) {
            for (std::size_t i = p; i < p + n; ++i)
                if (s[i] != 0) {
                    wrong.push_back("piece " + std::to_string(k) + ": sound in the silence at " + std::to_string(i));
                    break;
                }
        } else {
            const std::size_t half = static_cast<std::size_t>((rate + 2 * hz - 1) / (2 * hz));
            if (s[p] != amp || s[p + half - 1] != amp || s[p + half] != -amp || (p > from && s[p - 1] == amp))
                wrong.push_back("piece " + std::to_string(k) + " (" + std::to_string(hz) + " Hz) not at sample " +
                                std::to_string(p));
        }
        p += n;
    }
    if (p < s.size() && s[p] != 0) wrong.push_back("sound goes on after the sequence, at " + std::to_string(p));
    return wrong;
}

std::size_t first_sound(const std::vector<std::int16_t>& s, std::size_t from) {
    while (from < s.size() && s[from] == 0) ++from;
    return from;
}

TEST(SpeakerStream, TonesAfterTheFirstOfASequenceLandOnTheirSamplesWhenTheProgramIsLate) {
    namespace k = machine::keys;
    const auto digit = [](char c) { return *k::for_char(c); };
    // The rising jingle, item 1, a height of 100 (rejected: the error beep),
    // 150, back to the menu, item 2: the falling jingle.
    const std::vector<std::uint16_t> keys = {digit('1'), k::ret,     digit('1'), digit('0'), digit('0'), k::ret,
                                             digit('1'), digit('5'), digit('0'), k::ret,     digit('3'), digit('2')};
    std::vector<Piece> rising, falling;
    for (int f = 1000; f < 10000; f += 400) rising.push_back({f, 60});
    for (int f = 10000; f > 1000; f -= 400) falling.push_back({f, 60});
    const std::vector<Piece> beep = {{500, 50}, {0, 20}, {800, 50}, {0, 20}};

    const Clock::time_point start = Clock::time_point() + std::chrono::hours(7);
    LateProgram run(start, host::audio::SpeakerAudio::tone_lead, keys);
    host::RealtimeSession session({}, start, run);
    session.run(run);
    run.device_until(run.now_ + milliseconds(500));

    std::size_t at = first_sound(run.out, 0);
    EXPECT_LE(at, 2u * 384) << "the title's jingle starts in the device's first buffers";
    EXPECT_EQ(misplaced(run.out, at, rising), std::vector<std::string>{});
    at = first_sound(run.out, at + 23 * 2880);
    EXPECT_EQ(misplaced(run.out, at, beep), std::vector<std::string>{});
    // The first tone after a rest is not held back by the lead: it goes into
    // the device's next request after its key (the RETURN after 100).
    ASSERT_EQ(run.key_at.size(), keys.size());
    EXPECT_GE(at, run.key_at[5]);
    EXPECT_LE(at, run.key_at[5] + 2 * 384);
    at = first_sound(run.out, at + 140 * 48);
    EXPECT_EQ(misplaced(run.out, at, falling), std::vector<std::string>{});
    EXPECT_EQ(first_sound(run.out, at + 23 * 2880), run.out.size()) << "nothing sounds after the farewell";
}

}  // namespace
