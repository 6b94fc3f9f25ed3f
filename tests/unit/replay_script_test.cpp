// The replay script language: tokens, comments, snapshots and errors.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/core/script.h"
#include "machine/keys.h"

namespace {

using host::ScriptSnap;

// Parses a script that must succeed without snapshots and hands back its keys. A refusal is
// recorded with EXPECT and answered with an empty list, since ASSERT cannot be used in a function
// that returns a value; the early return keeps the script from being read when there is none.
// Pauses and warnings are not looked at, so scripts with snapshots, pauses or warnings to check
// call parse_script themselves.
std::vector<std::uint16_t> keys_of(const std::string& text) {
    host::Failure error;
    const auto script = host::parse_script(text, "keys.txt", error);
    EXPECT_TRUE(script) << error.message;
    if (!script) return {};
    EXPECT_TRUE(script->snaps.empty());
    return script->keys;
}

// The counterpart of keys_of for scripts that must be refused. If the script is accepted after
// all, the EXPECT records it with the text and the caller still gets whatever message there is to
// compare.
std::string error_of(const std::string& text) {
    host::Failure error;
    const auto script = host::parse_script(text, "keys.txt", error);
    EXPECT_FALSE(script) << text;
    return error.message;
}

TEST(ReplayScript, BareTokensTypeOnTheMainKeyboard) {
    // A key is 16 bits: the key code in the high byte, the character in the low one. '1' is key
    // 0x01 with character 0x31, so 0x0131. The blanks only part the tokens and type nothing: 3 + 4
    // + 3 characters give ten keys.
    EXPECT_EQ(keys_of("170 65.5 qaz"), (std::vector<std::uint16_t>{0x0131, 0x0737, 0x0A30, 0x0636, 0x0535, 0x312E,
                                                                   0x0535, 0x1071, 0x1D61, 0x297A}));
    // The key codes of the main keyboard, each typed bare.
    const struct {
        char c;
        std::uint8_t code;
    } main_keys[] = {
        {'1', 0x01}, {'9', 0x09}, {'0', 0x0A}, {'q', 0x10}, {'w', 0x11}, {'p', 0x19},
        {'a', 0x1D}, {'l', 0x25}, {'z', 0x29}, {'m', 0x2F}, {'.', 0x31},
    };
    // The shift binds tighter than the or: for 'q', 0x10 << 8 | 0x71 is 0x1071. The sum is done in
    // int, so the cast is needed to put it in a braced list of 16-bit values.
    for (const auto& k : main_keys)
        EXPECT_EQ(keys_of(std::string(1, k.c)),
                  (std::vector<std::uint16_t>{static_cast<std::uint16_t>(k.code << 8 | k.c)}))
            << k.c;
}

TEST(ReplayScript, QuotedTextTypesEveryPrintableCharacter) {
    // A capital sits on the same key as its small letter and differs in the character byte alone:
    // 'A' is 0x1D41 where 'a' is 0x1D61. Inside quotes a blank is typed, as 0x3420, instead of
    // ending the token.
    EXPECT_EQ(keys_of("\"Ab -,/\""), (std::vector<std::uint16_t>{0x1D41, 0x2D62, 0x3420, 0x0B2D, 0x302C, 0x322F}));
    std::string all = "\"";
    // From 0x20 to 0x7E there are 0x5F, that is 95, characters, the count asserted below.
    for (char c = 0x20; c <= 0x7E; ++c) {
        // A quote would end the text and a backslash starts an escape, so both need a backslash
        // before them. The escaping backslash types nothing itself, or there would be 97 keys
        // instead of 95.
        if (c == '"' || c == '\\') all += '\\';
        all += c;
    }
    all += "\"";
    const auto keys = keys_of(all);
    ASSERT_EQ(keys.size(), 95u);
    for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(keys[i] & 0xFF, 0x20 + i) << i;  // the character byte
    // Within quotes '#' is an ordinary character: all 15 characters between the quotes are typed.
    EXPECT_EQ(keys_of("\"# not a comment\"").size(), 15u);
}

TEST(ReplayScript, NamedKeysAndRawValues) {
    // Keys that write a character carry it in the low byte, such as 0x0D for RET; the arrows and
    // HELP have 0 there. SPACE is the same value as a blank in quoted text.
    EXPECT_EQ(
        keys_of("RET BS TAB ESC SPACE UP DOWN LEFT RIGHT HELP"),
        (std::vector<std::uint16_t>{0x1C0D, 0x0E08, 0x0F09, 0x001B, 0x3420, 0x3A00, 0x3D00, 0x3B00, 0x3C00, 0x3F00}));
    // The keypad digits share their characters with the main keyboard and differ in the key code:
    // KP1 is 0x4A31, a bare 1 is 0x0131.
    EXPECT_EQ(
        keys_of("KP0 KP1 KP2 KP3 KP4 KP5 KP6 KP7 KP8 KP9"),
        (std::vector<std::uint16_t>{0x4E30, 0x4A31, 0x4B32, 0x4C33, 0x4634, 0x4735, 0x4836, 0x4237, 0x4338, 0x4439}));
    // The function keys' codes run on from 0x62, so F10 is 0x62 + 9 = 0x6B, with no character.
    EXPECT_EQ(keys_of("F1 F2 F10"), (std::vector<std::uint16_t>{0x6200, 0x6300, 0x6B00}));
    // A raw value is passed on as it stands, at both ends of the 16-bit range too, with hex digits
    // in either case. It takes exactly four digits; the error table below has three and five
    // refused.
    EXPECT_EQ(keys_of("0x1C0D 0x4a31 0x0000 0xFFFF"), (std::vector<std::uint16_t>{0x1C0D, 0x4A31, 0x0000, 0xFFFF}));
}

TEST(ReplayScript, SnapshotsCommentsAndLines) {
    host::Failure error;
    const auto script = host::parse_script(
        "# the title while the jingle plays\n"
        "snap title @700   # a timed one\n"
        "snap menu DOWN    # then the menu\n"
        "snap after_down-1 RET#glued comment\n"
        "\tsnap late\n"
        "  @never# a comment at the very end",
        "keys.txt", error);
    // "@never" after "late" is no time: the whole script is refused.
    EXPECT_FALSE(script);
    // rfind with position 0 can match only at the start, so this asks whether the message begins
    // with the place and leaves its wording open.
    EXPECT_EQ(error.message.rfind("keys.txt:6:3: ", 0), 0u) << error.message;

    // `error` still holds the refusal from above; success is told by the returned value, not by an
    // empty message.
    const auto ok = host::parse_script("snap title @700\nsnap menu DOWN\nsnap after_down-1 RET#c\n snap late @0",
                                       "keys.txt", error);
    ASSERT_TRUE(ok) << error.message;
    EXPECT_EQ(ok->keys, (std::vector<std::uint16_t>{machine::keys::down, machine::keys::ret}));
    const std::vector<ScriptSnap>& snaps = ok->snaps;
    ASSERT_EQ(snaps.size(), 4u);
    const struct {
        const char* name;
        // The number of keys typed before the snapshot, which is also the index of the key it
        // comes before. "late" follows both keys, so its 2 is one past the last index.
        std::size_t before_key;
        // No time and time zero are different things: "late @0" holds 0, "menu" holds nothing.
        std::optional<std::uint64_t> at_ms;
    } expected[] = {{"title", 0, 700}, {"menu", 0, std::nullopt}, {"after_down-1", 1, std::nullopt}, {"late", 2, 0}};
    for (std::size_t i = 0; i < snaps.size(); ++i) {
        EXPECT_EQ(snaps[i].name, expected[i].name) << i;
        EXPECT_EQ(snaps[i].before_key, expected[i].before_key) << i;
        EXPECT_EQ(snaps[i].at_ms, expected[i].at_ms) << i;
    }
    EXPECT_TRUE(keys_of("  # only a comment\n\n").empty());

    // Exactly the most snapshots is still accepted, and the name they all share is no error. One
    // more is refused, in the error table below.
    std::string most;
    for (std::size_t i = 0; i < host::max_snapshots; ++i) most += "snap s ";
    const auto full = host::parse_script(most, "keys.txt", error);
    ASSERT_TRUE(full) << error.message;
    EXPECT_EQ(full->snaps.size(), host::max_snapshots);
}

TEST(ReplayScript, LinesEndWithLfCrLfOrALoneCr) {
    const struct {
        const char* ends;
        std::string script;
        std::string message;
    } cases[] = {
        {"LF", "1\n2\n  X", "keys.txt:3:3: unknown key 'X'"},
        {"CR LF, one line end", "1\r\n2\r\n  X", "keys.txt:3:3: unknown key 'X'"},
        {"CR alone", "1\r2\r  X", "keys.txt:3:3: unknown key 'X'"},
        {"CR, CR LF, LF", "\r\r\n\nX", "keys.txt:4:1: unknown key 'X'"},
        {"a lone CR ends a comment", "# note\rX", "keys.txt:2:1: unknown key 'X'"},
        {"a lone CR ends a quoted text", "\"ab\rcd\"", "keys.txt:1:1: text \"ab has no closing quote"},
        {"so does CR LF", "\"ab\r\ncd\"", "keys.txt:1:1: text \"ab has no closing quote"},
    };
    for (const auto& c : cases) EXPECT_EQ(error_of(c.script), c.message) << c.ends;
    // RET and DOWN are typed only if the comment before each has ended, once at a lone CR and once
    // at CR LF.
    EXPECT_EQ(keys_of("# a comment\rRET\r# another\r\nDOWN"),
              (std::vector<std::uint16_t>{machine::keys::ret, machine::keys::down}));
}

// "+MS" times the key after it; the keys are those of the script without it.
TEST(ReplayScript, PausesTimeTheNextKey) {
    host::Failure error;
    const auto script = host::parse_script(
        "+1500 1 +200 RET\n"
        "170 +0 snap typed RET\n"  // a bare token's first key; a pause before a snap times the key after it
        "+100 +50 DOWN # pauses in a row add up\n"
        "+4294967295 \"A\" +7",  // the longest pause; a pause with no key after it times nothing
        "keys.txt", error);
    ASSERT_TRUE(script) << error.message;
    namespace k = machine::keys;
    EXPECT_EQ(script->keys,
              (std::vector<std::uint16_t>{0x0131, k::ret, 0x0131, 0x0737, 0x0A30, k::ret, k::down, 0x1D41}));
    // Each pair is the index of the key a pause stands before and its length. The keys are 1, RET,
    // 1, 7, 0, RET, DOWN, A, so "+0" lands on key 5, and is kept although it is zero; "+100 +50"
    // become one pause of 150 before key 6. The trailing "+7" gets index 8, one past the last key.
    const std::vector<std::pair<std::size_t, std::uint64_t>> expected = {{0, 1500}, {1, 200},         {5, 0},
                                                                         {6, 150},  {7, 4294967295u}, {8, 7}};
    // Pairs can be compared as a whole list, so a missing, extra or misplaced pause fails too.
    std::vector<std::pair<std::size_t, std::uint64_t>> pauses;
    for (const host::ScriptPause& p : script->pauses) pauses.emplace_back(p.before_key, p.ms);
    EXPECT_EQ(pauses, expected);
    ASSERT_EQ(script->snaps.size(), 1u);
    // The snapshot stands before key 5, the very key that the "+0" written ahead of it times.
    EXPECT_EQ(script->snaps[0].before_key, 5u);
    // Without any, a script has no pauses.
    EXPECT_TRUE(host::parse_script("1 RET", "keys.txt", error)->pauses.empty());
}

// A script's pauses add up to a year at most: past it every moment a player
// forms from them could overflow its clock, so the script is refused at the
// pause that passes it, before anything runs (the page reads its scripts
// here too).
TEST(ReplayScript, ThePausesOfAScriptAddUpToAYearAtMost) {
    std::string year;
    // One pause holds at most 4294967295 ms, so a year has to be built from several, each with a
    // key of its own.
    for (int i = 0; i < 7; ++i) year += "+4294967295 1 ";
    year += "+1471228935 2";  // 7 x 4294967295 + 1471228935 ms: a year to the millisecond
    host::Failure error;
    const auto script = host::parse_script(year, "keys.txt", error);
    ASSERT_TRUE(script) << error.message;
    EXPECT_EQ(script->pauses_ms, host::max_pauses_ms);
    // The messages below spell this number out, so the limit is pinned here: 365 x 24 x 3600 x
    // 1000 ms.
    EXPECT_EQ(host::max_pauses_ms, 31536000000u);
    // Pauses with no key between them, so they all add to one. Seven still fit in a year and the
    // eighth does not; each takes 12 characters, so the eighth begins in column 7 x 12 + 1 = 85,
    // where the error must point.
    std::string spin;
    for (int i = 0; i < 2200; ++i) spin += "+4294967295 ";
    const struct {
        std::string script;
        std::string message;
    } cases[] = {
        {year + " +1 3", "keys.txt:1:" + std::to_string(year.size() + 2) +
                             ": pause '+1': the script's pauses add up to more than a year (31536000000 ms)"},
        {spin + "1",
         "keys.txt:1:85: pause '+4294967295': the script's pauses add up to more than a year "
         "(31536000000 ms)"},
    };
    for (const auto& c : cases) EXPECT_EQ(error_of(c.script), c.message);
}

// A key's name in small letters types its letters, as bare keys do, and is
// warned of; the script runs.
TEST(ReplayScript, SmallKeyNamesTypeTheirLettersWithAWarning) {
    host::Failure error;
    const auto script = host::parse_script("RET ret 170\n esc bs tab enter up kp1 f10 qaz", "keys.txt", error);
    ASSERT_TRUE(script) << error.message;
    // One term for each token in order: RET is a single key, and every small-letter or digit token
    // counts its characters.
    EXPECT_EQ(script->keys.size(), 1u + 3 + 3 + 3 + 2 + 3 + 5 + 2 + 3 + 3 + 3);
    EXPECT_EQ(script->keys[1], 0x1372);  // r
    // Warnings come in script order, each with the place of its token. 170 and qaz get none, as
    // they spell no key, and 'enter' is pointed to RET, the name the language has for it.
    EXPECT_EQ(script->warnings, (std::vector<std::string>{
                                    "keys.txt:1:5: 'ret' types r, e and t; did you mean RET?",
                                    "keys.txt:2:2: 'esc' types e, s and c; did you mean ESC?",
                                    "keys.txt:2:6: 'bs' types b and s; did you mean BS?",
                                    "keys.txt:2:9: 'tab' types t, a and b; did you mean TAB?",
                                    "keys.txt:2:13: 'enter' types e, n, t, e and r; did you mean RET?",
                                    "keys.txt:2:19: 'up' types u and p; did you mean UP?",
                                    "keys.txt:2:22: 'kp1' types k, p and 1; did you mean KP1?",
                                    "keys.txt:2:26: 'f10' types f, 1 and 0; did you mean F10?",
                                }));
    EXPECT_TRUE(host::parse_script("170 RET qaz", "keys.txt", error)->warnings.empty());
}

TEST(ReplayScript, ErrorsNameTheScriptLineAndColumn) {
    // Whole messages are compared, so place and wording both count. A tab is one column: in "#
    // fine\n\t1 snap" the 1 is in column 2 and snap in column 4. A snap without a name is reported
    // at the word snap, one with a bad name at the name. "\xC2\x9B" is split from "2J" because a
    // hex escape takes in every hex digit after it, the 2 included.
    const struct {
        std::string script;
        std::string message;
    } cases[] = {
        {"X", "keys.txt:1:1: unknown key 'X'"},
        // what it may have meant: a key's other name, or its name not in capitals
        {"1 2\n  ENTER 3", "keys.txt:2:3: unknown key 'ENTER' (did you mean RET?)"},
        {"Return", "keys.txt:1:1: unknown key 'Return' (did you mean RET?)"},
        {"BACKSPACE", "keys.txt:1:1: unknown key 'BACKSPACE' (did you mean BS?)"},
        {"Escape", "keys.txt:1:1: unknown key 'Escape' (did you mean ESC?)"},
        {"DOWN Ret", "keys.txt:1:6: unknown key 'Ret' (did you mean RET?)"},
        {"Kp1", "keys.txt:1:1: unknown key 'Kp1' (did you mean KP1?)"},
        {"ab_c", "keys.txt:1:1: unknown key 'ab_c'"},
        {"F11", "keys.txt:1:1: unknown key 'F11'"},
        {"F0", "keys.txt:1:1: unknown key 'F0'"},
        {"KP10", "keys.txt:1:1: unknown key 'KP10'"},
        {"0x123", "keys.txt:1:1: unknown key '0x123'"},
        {"0x12345", "keys.txt:1:1: unknown key '0x12345'"},
        {"0xGG00", "keys.txt:1:1: unknown key '0xGG00'"},
        {"@700", "keys.txt:1:1: unknown key '@700'"},
        {"1 +", "keys.txt:1:3: pause '+' is not +MILLISECONDS"},
        {"+-5", "keys.txt:1:1: pause '+-5' is not +MILLISECONDS"},
        {"+1.5", "keys.txt:1:1: pause '+1.5' is not +MILLISECONDS"},
        {"+150RET", "keys.txt:1:1: pause '+150RET' is not +MILLISECONDS"},
        {"+4294967296", "keys.txt:1:1: pause '+4294967296' is not +MILLISECONDS"},
        {"+\x1b[2J", "keys.txt:1:1: pause '+\\x1b[2J' is not +MILLISECONDS"},
        {"# fine\n\t1 snap", "keys.txt:2:4: snap needs a NAME of letters, digits, '_' and '-'"},
        {"snap a.b", "keys.txt:1:6: snap needs a NAME of letters, digits, '_' and '-'"},
        {"snap \"a\"", "keys.txt:1:6: snap needs a NAME of letters, digits, '_' and '-'"},
        {"snap t @7x", "keys.txt:1:8: snap time '@7x' is not @MILLISECONDS"},
        {"snap t @", "keys.txt:1:8: snap time '@' is not @MILLISECONDS"},
        {"\"abc", "keys.txt:1:1: text \"abc has no closing quote"},
        {"\"ab\ncd\"", "keys.txt:1:1: text \"ab has no closing quote"},
        {"\"ab\"cd", "keys.txt:1:1: unknown key '\"ab\"cd'"},
        {"\"a\tb\"", "keys.txt:1:3: unknown key '\\x09'"},
        {"\"h\xC3\xA9!\"", "keys.txt:1:3: unknown key '\xC3\xA9'"},
        {"\"\xC3\xA9\xC3\xA9x\" \xC3\xA9", "keys.txt:1:2: unknown key '\xC3\xA9'"},
        // a byte-order mark is no token, and columns count after it
        {"\xEF\xBB\xBF"
         "X",
         "keys.txt:1:1: unknown key 'X'"},
        {"\xEF\xBB\xBF\xEF\xBB\xBF", "keys.txt:1:1: unknown key '\\u{feff}'"},  // a second one is shown
        // the end snapshot's name is not the script's to take
        {"1 snap final", "keys.txt:1:8: snap final: the name is taken by the snapshot at the end of the run"},
        {"snap final @5", "keys.txt:1:6: snap final: the name is taken by the snapshot at the end of the run"},
        // bytes that a terminal would obey are shown, not sent
        {"\x1b]0;x\x07\x1b[2J", "keys.txt:1:1: unknown key '\\x1b]0;x\\x07\\x1b[2J'"},
        {"\xC2\x9B"
         "2J \xFF",
         "keys.txt:1:1: unknown key '\\xc2\\x9b2J'"},
        {"\"\xFF\"", "keys.txt:1:2: unknown key '\\xff'"},
        {"snap t @\x1b[2J", "keys.txt:1:8: snap time '@\\x1b[2J' is not @MILLISECONDS"},
        {"\"\x1b[2J", "keys.txt:1:1: text \"\\x1b[2J has no closing quote"},
        // a huge token is cut
        {std::string(1 << 20, 'X'), "keys.txt:1:1: unknown key '" + std::string(40, 'X') + "\u2026'"},
        // each snapshot writes the whole sound log: there is a most
        {[] {
             std::string many;
             for (std::size_t i = 0; i <= host::max_snapshots; ++i) many += "snap s @5\n";
             return many;
         }(),
         "keys.txt:10001:1: snap s: a script takes at most 10000 snapshots"},
    };
    // The label is cut to 80 bytes, or a failure of the huge-token row would print a megabyte.
    for (const auto& c : cases) EXPECT_EQ(error_of(c.script), c.message) << c.script.substr(0, 80);
    EXPECT_EQ(keys_of("\xEF\xBB\xBF"
                      "RET"),
              (std::vector<std::uint16_t>{machine::keys::ret}));
}

}  // namespace
