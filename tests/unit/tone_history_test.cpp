// The replay's sound log, a byte or so a change, and the snapshot's JSON
// written from it in pieces: what goes in comes out, change for change.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "host/replay/snapshot.h"
#include "host/replay/tone_history.h"
#include "machine/machine.h"

namespace {

using machine::ToneChange;

// Feeds tone changes, each a time and a frequency, into a ToneHistory and checks that they come
// back unchanged, through its Reader and in a snapshot's JSON. read_back drains a new Reader into
// a vector until next returns false, so an empty history gives an empty vector. The JSON test
// compares the pieces handed to a callback with the string built in one go.
std::vector<ToneChange> read_back(const host::replay::ToneHistory& history) {
    std::vector<ToneChange> out;
    host::replay::ToneHistory::Reader reader(history);
    for (ToneChange c{}; reader.next(c);) out.push_back(c);
    return out;
}

TEST(ToneHistory, GivesBackEveryChangeInOrder) {
    // After the first change the steps repeat: +50 to 0, +20 to 800, +50 to 0, +20 to 500 (140 -
    // 120 = 20).
    std::vector<ToneChange> beeps;  // the error beep, over and over: four numbered steps
    for (std::uint64_t t = 0; t < 400000 * 140; t += 140)
        for (const ToneChange c : {ToneChange{t, 500}, {t + 50, 0}, {t + 70, 800}, {t + 120, 0}}) beeps.push_back(c);
    std::vector<ToneChange> many;  // more steps than get a number: spelt out
    for (int i = 0; i < 600; ++i) many.push_back({static_cast<std::uint64_t>(i) * 7, 100 + i});
    // The silences include a gap of 0x100000000, one more than 32 bits hold; the clock case goes
    // from 1000 back to 10, where an unsigned difference wraps.
    const struct {
        const char* what;
        std::vector<ToneChange> changes;
    } cases[] = {
        {"none", {}},
        {"the rising jingle's first tones", {{0, 1000}, {60, 1400}, {120, 1800}, {180, 0}, {180, 1000}}},
        {"1.6 million changes: past the first block", beeps},
        {"600 different steps", many},
        {"long silences", {{0, 500}, {0xFFFFFFFFull, 0}, {0x1FFFFFFFFull, 500}, {UINT64_MAX, 0}}},
        {"the clock set back", {{1000, 500}, {10, 800}, {0, 0}}},
        {"any frequency", {{0, INT_MAX}, {1, INT_MIN}, {2, -1}, {3, 0}}},
    };
    for (const auto& c : cases) {
        host::replay::ToneHistory history;
        for (const ToneChange& change : c.changes) history.tone_changed(change);
        EXPECT_EQ(history.size(), c.changes.size()) << c.what;
        EXPECT_TRUE(read_back(history) == c.changes) << c.what;
    }
}

TEST(ToneHistory, TheSnapshotsJsonComesInPiecesThatMakeTheWhole) {
    machine::Machine m;
    host::replay::ToneHistory history;
    std::string sound;
    for (std::uint64_t t = 0; t < 60000; ++t) {
        history.tone_changed({t * 10, static_cast<int>(t % 3) * 500});
        sound += (t ? ", [" : "[") + std::to_string(t * 10) + ", " + std::to_string(t % 3 * 500) + "]";
    }
    const host::replay::SnapshotInfo info{"long", false, std::nullopt};
    std::vector<std::string> pieces;
    EXPECT_TRUE(host::replay::write_snapshot_json(m, history, info, [&](std::string_view piece) {
        pieces.emplace_back(piece);
        return true;
    }));
    ASSERT_GT(pieces.size(), 5u) << "the sound log is written as it is read";
    std::string whole;
    for (const std::string& p : pieces) {
        // At most 65536 + 64 = 65600 bytes; the sound log alone is about 869,000, so it takes at
        // least 14 pieces.
        EXPECT_LE(p.size(), (std::size_t{64} << 10) + 64);
        whole += p;
    }
    EXPECT_EQ(whole, host::replay::snapshot_json(m, history, info));
    // The test builds this text itself, so an error shared by both writers still shows.
    EXPECT_NE(whole.find("\"sound\": [" + sound + "],\n"), std::string::npos);

    // Refused, the writing stops there.
    int calls = 0;
    // The first piece is accepted (1 < 2) and the second refused (2 < 2 is false); a third call
    // would make the count 3.
    EXPECT_FALSE(host::replay::write_snapshot_json(m, history, info, [&](std::string_view) { return ++calls < 2; }));
    EXPECT_EQ(calls, 2);
}

}  // namespace
