// Recording what is typed in a real-time host and playing a script there:
// the script's tokens for every key, the player's schedule, and whole
// sessions of the program on a fake clock.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "host/core/display_pump.h"
#include "host/core/failure.h"
#include "host/core/key_sink.h"
#include "host/core/record_file.h"
#include "host/core/run_program.h"
#include "host/core/script.h"
#include "host/core/script_player.h"
#include "host/core/script_writer.h"
#include "machine/key_pump.h"
#include "machine/keys.h"
#include "machine/sjis.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace k = machine::keys;

host::Script parsed(const std::string& text) {
    host::Failure error;
    auto script = host::parse_script(text, "s.txt", error);
    EXPECT_TRUE(script) << error.message << "\n" << text;
    return script ? std::move(*script) : host::Script{};
}

TEST(KeyToken, EveryKeyValueReadsBackAsItself) {
    for (std::uint32_t v = 0; v <= 0xFFFF; ++v) {
        const auto key = static_cast<std::uint16_t>(v);
        const host::Script s = parsed(host::key_token(key));
        ASSERT_EQ(s.keys, (std::vector<std::uint16_t>{key})) << host::key_token(key);
    }
    // Named where it has a name, bare or quoted where the main keyboard types it.
    const std::pair<std::uint16_t, const char*> tokens[] = {
        {k::ret, "RET"},      {k::space, "SPACE"},  {k::keypad(1), "KP1"}, {k::function(10), "F10"},
        {0x0131, "1"},        {0x1D61, "a"},        {0x312E, "."},         {0x1D41, "\"A\""},
        {0x0222, "\"\\\"\""}, {0x0D5C, "\"\\\\\""}, {0x0082, "0x0082"},    {k::kp_minus, "0x402D"},
        {0x0061, "0x0061"},  // an "a" without the main keyboard's key code
    };
    for (const auto& [key, token] : tokens) EXPECT_EQ(host::key_token(key), token);
}

// What a recording writes reads back as the same keys with the same pauses,
// a line a pause, and ends on "snap end".
TEST(ScriptWriter, ARecordingReadsBackAsTheKeysAtTheirTimes) {
    const std::vector<std::pair<std::uint16_t, std::uint64_t>> typed = {
        {0x0131, 2210}, {k::ret, 3754}, {0x0131, 4556}, {0x0737, 4696}, {0x0A30, 4847},
        {k::ret, 6050}, {0x0082, 6050}, {0x00A0, 6051}, {k::down, 7000}};
    host::ScriptWriter writer;
    std::string text = host::ScriptWriter::header();
    for (const auto& [key, ms] : typed) text += writer.key(key, ms);
    text += writer.ending();
    EXPECT_EQ(text.substr(host::ScriptWriter::header().size()),
              "+2210 1\n+1544 RET\n+802 1 +140 7 +151 0\n+1203 RET +0 0x0082 +1 0x00A0\n+949 DOWN\nsnap end\n");
    const host::Script s = parsed(text);
    ASSERT_EQ(s.keys.size(), typed.size());
    ASSERT_EQ(s.pauses.size(), typed.size());
    std::uint64_t at = 0;
    for (std::size_t i = 0; i < typed.size(); ++i) {
        EXPECT_EQ(s.keys[i], typed[i].first) << i;
        EXPECT_EQ(s.pauses[i].before_key, i);
        at += s.pauses[i].ms;
        EXPECT_EQ(at, typed[i].second) << i;
    }
    ASSERT_EQ(s.snaps.size(), 1u);
    EXPECT_EQ(s.snaps[0].name, "end");
    EXPECT_EQ(s.snaps[0].before_key, typed.size());

    // A long burst is broken into lines that a reader can take in.
    host::ScriptWriter burst;
    std::string long_line;
    for (int i = 0; i < 40; ++i) long_line += burst.key(0x0131, static_cast<std::uint64_t>(i) * 100);
    for (std::size_t start = 0, end; start < long_line.size(); start = end + 1) {
        end = long_line.find('\n', start);
        if (end == std::string::npos) end = long_line.size();
        EXPECT_LE(end - start, 78u);
    }
    EXPECT_EQ(host::ScriptWriter().ending(), "snap end\n");
}

// The moments the player hands each key, when the program waits for a key
// at the times given (and is busy otherwise).
std::vector<std::uint64_t> schedule(const std::string& script, double speed,
                                    const std::vector<std::uint64_t>& program_waits = {}) {
    host::ScriptPlayer player(parsed(script), speed);
    std::vector<std::uint64_t> handed;
    std::size_t wait = 0;
    while (!player.done()) {
        auto due = player.next_due();
        if (!due) {
            if (wait == program_waits.size()) break;
            player.program_waits(program_waits[wait++]);
            continue;
        }
        if (*due > 0) {
            EXPECT_FALSE(player.take_due(*due - 1)) << "a key handed before its time";
        }
        EXPECT_TRUE(player.take_due(*due));
        handed.push_back(*due);
    }
    return handed;
}

TEST(ScriptPlayer, KeysComeAtTheirRecordedTimesOverTheSpeed) {
    const std::string recorded = "+2000 1 +500 RET +300 1 +200 7 +200 0 +1000 RET";
    EXPECT_EQ(schedule(recorded, 1), (std::vector<std::uint64_t>{2000, 2500, 2800, 3000, 3200, 4200}));
    EXPECT_EQ(schedule(recorded, 4), (std::vector<std::uint64_t>{500, 625, 700, 750, 800, 1050}));
    EXPECT_EQ(schedule(recorded, 0.5), (std::vector<std::uint64_t>{4000, 5000, 5600, 6000, 6400, 8400}));
    // Rounding never adds up: a thousand keys 1 ms apart at a third of the speed.
    std::string fine;
    for (int i = 0; i < 1000; ++i) fine += "+1 1 ";
    EXPECT_EQ(schedule(fine, 3).back(), 333u);
    EXPECT_EQ(schedule(fine, 3)[1], 1u);  // 0.67 ms
}

TEST(ScriptPlayer, KeysWithoutATimeComeAtAPaceOnceTheProgramWaits) {
    // 150 ms after the program asks, 1 s before a RETURN; none before it asks.
    EXPECT_EQ(schedule("1 RET 17", 1, {1380, 1400, 2500, 2700}), (std::vector<std::uint64_t>{1530, 2400, 2650, 2850}));
    EXPECT_EQ(schedule("1 RET 17", 2, {1380, 1400, 2500, 2700}), (std::vector<std::uint64_t>{1455, 1900, 2575, 2775}));
    EXPECT_TRUE(schedule("1 RET", 1, {}).empty());
    // A timed key after one without a time counts from when that one came.
    EXPECT_EQ(schedule("1 +300 2 +300 3", 1, {1000}), (std::vector<std::uint64_t>{1150, 1450, 1750}));
}

// A real-time host on a fake clock: every wait takes the time it asks for,
// or until a key the user types at that moment.
struct Screens : host::Display {
    std::vector<std::pair<std::uint64_t, std::string>> seen;  // each new screen and when
    std::vector<std::uint64_t> typed;
    std::uint64_t generation = 0;
    void show(const machine::Machine& m, Clock::time_point now) override {
        if (m.text.generation() == generation) return;
        generation = m.text.generation();
        std::string text;
        for (int r = 1; r <= machine::TextPlane::rows; ++r) text += machine::row_to_utf8(m.text, r) + "\n";
        if (seen.empty() || seen.back().second != text) seen.emplace_back(ms(now), text);
    }
    std::optional<Clock::time_point> next_change(Clock::time_point) const override { return std::nullopt; }
    void keys_typed(Clock::time_point now) override { typed.push_back(ms(now)); }
    static std::uint64_t ms(Clock::time_point t) {
        return static_cast<std::uint64_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(t - Clock::time_point()).count());
    }
};

class FakeClockHost : public host::DisplayPump {
public:
    explicit FakeClockHost(Screens& screens) : DisplayPump(Clock::time_point(), screens) {}
    std::vector<std::pair<std::uint64_t, std::vector<std::uint16_t>>> user;  // keys typed at ms

protected:
    void take_events(machine::Machine& m) override {
        while (!user.empty() && ms_at(now_) >= user.front().first) {
            hand_keys(m, user.front().second);
            user.erase(user.begin());
        }
    }
    void wait_for_events(machine::Machine&, int timeout_ms) override {
        auto until = timeout_ms < 0 ? Clock::time_point::max() : now_ + std::chrono::milliseconds(timeout_ms);
        if (!user.empty()) until = std::min(until, time_of(user.front().first));
        if (until == Clock::time_point::max()) throw machine::HostStop{0};  // nothing will ever come
        now_ = std::max(now_, until);
    }
    Clock::time_point now() const override { return now_; }

private:
    Clock::time_point now_{};
};

struct Typed : host::KeySink {
    std::vector<std::uint16_t> keys;
    std::vector<std::uint64_t> ms;
    void typed(std::uint16_t key, std::uint64_t at) override {
        keys.push_back(key);
        ms.push_back(at);
    }
};

std::string screen_of(const machine::Machine& m) {
    std::string text;
    for (int r = 1; r <= machine::TextPlane::rows; ++r) text += machine::row_to_utf8(m.text, r) + "\n";
    return text;
}

// The screen the headless replay ends on with these keys.
std::string replayed(const std::vector<std::uint16_t>& keys) {
    machine::Machine m;
    machine::KeyPump pump;
    pump.replace(keys);
    host::run_program(m, pump);
    return screen_of(m);
}

// The first key after the title's jingle (1.38 s) even at 4 times the speed:
// a key typed during it would keep the menu from ever showing.
const std::string check_170_65 =
    "+6000 1 +500 RET +300 1 +200 7 +200 0 +1000 RET +400 DOWN +300 RET +200 6 +200 5 +900 RET";

TEST(LivePlayback, AFasterPlaybackShowsTheSameScreensInAQuarterOfTheKeysTime) {
    std::vector<std::vector<std::string>> screens;
    std::vector<std::vector<std::uint64_t>> typed;
    for (const double speed : {1.0, 4.0}) {
        host::ScriptPlayer player(parsed(check_170_65), speed);
        Screens display;
        FakeClockHost host(display);
        host.play(player);
        machine::Machine m;
        const host::ProgramEnd end = host::run_program(m, host);
        EXPECT_FALSE(end.exited);  // the keys ran out, the user's turn
        EXPECT_TRUE(player.done());
        EXPECT_EQ(m.keyboard.keys_read(), 11u);
        EXPECT_NE(screen_of(m).find("22.49"), std::string::npos);
        screens.emplace_back();
        for (const auto& s : display.seen) screens.back().push_back(s.second);
        typed.push_back(display.typed);
    }
    EXPECT_EQ(screens[0], screens[1]);  // the same screens in the same order
    ASSERT_EQ(typed[0].size(), 11u);
    ASSERT_EQ(typed[1].size(), 11u);
    for (std::size_t i = 0; i < typed[0].size(); ++i) EXPECT_EQ(typed[1][i] * 4, typed[0][i]) << i;
    EXPECT_EQ(typed[0].back(), 10200u);
}

// Keys typed while the program is busy wait in its 16-key buffer; what the
// buffer drops is not recorded, so the recording replays to the same screens.
TEST(Recording, KeysTypedWhileTheProgramIsBusyAreKeptInOrderAndDroppedOnesAreNot) {
    Screens display;
    FakeClockHost host(display);
    Typed typed;
    host.record_into(typed);
    // 20 keys during the title's jingle: 1, then 170 RET and more digits
    // than the field takes; the last four do not fit in the buffer.
    std::vector<std::uint16_t> burst = {0x0131, k::ret};
    for (int i = 0; i < 18; ++i) burst.push_back(0x0131);
    host.user = {{500, burst}, {3000, {k::bs, 0x0737, k::ret}}};
    machine::Machine m;
    host::run_program(m, host);
    ASSERT_EQ(typed.keys.size(), 19u);
    EXPECT_EQ(std::vector<std::uint16_t>(typed.keys.begin(), typed.keys.begin() + 16),
              std::vector<std::uint16_t>(burst.begin(), burst.begin() + 16));
    for (std::size_t i = 0; i < 16; ++i) EXPECT_EQ(typed.ms[i], 500u);
    EXPECT_EQ(typed.ms[16], 3000u);
    EXPECT_EQ(screen_of(m), replayed(typed.keys));
    // Written as a script and played back live, the same session again.
    host::ScriptWriter writer;
    std::string text;
    for (std::size_t i = 0; i < typed.keys.size(); ++i) text += writer.key(typed.keys[i], typed.ms[i]);
    host::ScriptPlayer player(parsed(text + writer.ending()));
    Screens again;
    FakeClockHost replay(again);
    replay.play(player);
    machine::Machine m2;
    host::run_program(m2, replay);
    EXPECT_EQ(screen_of(m2), screen_of(m));
    ASSERT_FALSE(display.seen.empty());
    EXPECT_EQ(again.seen.size(), display.seen.size());
}

TEST(LivePlayback, AFullBufferHoldsTheScriptsKeysAndTheUsersComeAfterItsLast) {
    // Twenty keys at once, during the title's jingle: the player holds the
    // four that do not fit until there is room.
    std::string script = "+0 1 +0 RET";
    for (int i = 0; i < 18; ++i) script += " +0 1";
    host::ScriptPlayer player(parsed(script));
    Screens display;
    FakeClockHost host(display);
    host.play(player);
    Typed typed;
    host.record_into(typed);
    // The user types during the playback (dropped) and after it (taken).
    host.user = {{100, {0x0232}}, {5000, {k::ret}}};
    machine::Machine m;
    host::run_program(m, host);
    EXPECT_EQ(m.keyboard.keys_read(), 21u);
    std::vector<std::uint16_t> keys = parsed(script).keys;
    keys.push_back(k::ret);
    EXPECT_EQ(screen_of(m), replayed(keys));
    EXPECT_EQ(typed.keys, (std::vector<std::uint16_t>{k::ret}));  // only the user's own
}

// A page's saved session holds a played script's keys as well, at the times
// they were typed: replayed, it reaches the same screen.
TEST(Recording, WithThePlayedKeysARecordingOfAPlaybackReplaysToItsScreen) {
    host::ScriptPlayer player(parsed(check_170_65));
    Screens display;
    FakeClockHost host(display);
    host.play(player);
    Typed typed;
    host.record_into(typed, true);
    host.user = {{100, {0x0232}}, {12000, {0x0133}}};  // dropped during the playback; 3 after it
    machine::Machine m;
    host::run_program(m, host);
    std::vector<std::uint16_t> keys = parsed(check_170_65).keys;
    keys.push_back(0x0133);
    EXPECT_EQ(typed.keys, keys);
    EXPECT_EQ(typed.ms.front(), 6000u);
    EXPECT_EQ(typed.ms[typed.ms.size() - 2], 10200u);
    EXPECT_EQ(typed.ms.back(), 12000u);
    EXPECT_EQ(screen_of(m), replayed(keys));
}

// The file of --record: FILE.part while it goes, FILE once finished.
TEST(RecordFile, WrittenAsItGoesAndRenamedAtTheEnd) {
    namespace fs = std::filesystem;
    char name[] = "/tmp/himando-record-XXXXXX";
    ASSERT_NE(::mkdtemp(name), nullptr);
    const fs::path dir = name;
    auto text = [](const fs::path& p) {
        std::ifstream in(p);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    const std::string header = host::ScriptWriter::header();
    {
        host::RecordFile file((dir / "s.txt").string());
        file.typed(k::ret, 1200);
        // Each key is in the file at once, before any end.
        EXPECT_EQ(text(dir / "s.txt.part"), header + "+1200 RET");
        EXPECT_FALSE(fs::exists(dir / "s.txt"));
        std::ofstream(dir / "s.txt") << "an older recording";
        file.finish();
    }
    EXPECT_EQ(text(dir / "s.txt"), header + "+1200 RET\nsnap end\n");
    EXPECT_FALSE(fs::exists(dir / "s.txt.part"));
    {
        // Not finished (the run failed), with a key: the keys stay; without: nothing stays.
        host::RecordFile kept((dir / "kept.txt").string());
        kept.typed(0x0131, 5);
        host::RecordFile none((dir / "none.txt").string());
    }
    EXPECT_EQ(text(dir / "kept.txt.part"), header + "+5 1");
    EXPECT_FALSE(fs::exists(dir / "none.txt.part"));
    // Never over a FILE.part that is there, nor through a symbolic link.
    fs::create_symlink(dir / "elsewhere", dir / "link.txt.part");
    for (const char* path : {"kept.txt", "link.txt", "no/such/dir.txt"}) {
        try {
            host::RecordFile refused((dir / path).string());
            ADD_FAILURE() << path << " was taken";
        } catch (const host::Failure& f) {
            EXPECT_EQ(f.status, 2);
            EXPECT_NE(f.message.find("cannot record into '" + (dir / path).string() + ".part': "), std::string::npos)
                << f.message;
        }
    }
    EXPECT_FALSE(fs::exists(dir / "elsewhere"));
    EXPECT_EQ(text(dir / "kept.txt.part"), header + "+5 1");
    fs::remove_all(dir);
}

}  // namespace
