// The one UTF-8 reader and the one Shift JIS lead and trail rule, through
// every place that reads text by them: messages, typed text, the browser's
// keys, the replay script; the text plane and what its rows show. The
// inputs are those on which the places once read differently.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "host/core/printable.h"
#include "host/core/script.h"
#include "host/web/web_keys.h"
#include "machine/cp932.h"
#include "machine/keys.h"
#include "machine/sjis.h"
#include "machine/text_plane.h"
#include "machine/utf8.h"

namespace {

namespace keys = machine::keys;
using Keys = std::vector<std::uint16_t>;

std::string script_error(const std::string& text) {
    host::Failure error;
    if (host::parse_script(text, "s", error)) return "no error";
    return error.message;
}

Keys browser_keys(const std::string& key) { return host::web::keys_for({"", key}); }

constexpr std::uint16_t sjis_byte(int b) { return keys::value(0, static_cast<std::uint8_t>(b)); }

TEST(Utf8, EveryReaderTakesTheSameCharacters) {
    const Keys x{*keys::for_char('x')};
    const Keys xyz{*keys::for_char('x'), *keys::for_char('y'), *keys::for_char('z')};
    const struct {
        const char* what;
        std::string in;
        char32_t cp;          // of the first character; 0 where it is malformed
        std::size_t length;   // 0: malformed
        std::string printed;  // in a message line
        Keys typed;           // as text typed into the window or terminal
        bool browser_types;   // a browser key of this text types what `typed` says
        std::string quoted;   // the script "IN": the first key it cannot type
    } cases[] = {
        {"a kana", "あ", U'あ', 3, "あ", {sjis_byte(0x82), sjis_byte(0xA0)}, true, "あ"},
        {"an emoji, without Shift JIS", "😀", U'😀', 4, "😀", {}, true, "😀"},
        {"a C1 control", "\xC2\x9B", U'\u009B', 2, "\\xc2\\x9b", {}, true, "\\xc2\\x9b"},
        {"cut short", "\xE3\x81", 0, 0, "\\xe3\\x81", {}, false, "\\xe3"},
        // The letters after a broken character are typed as letters, not
        // swallowed into it as Shift JIS bytes.
        {"cut short before a letter", "\xE3\x81x", 0, 0, "\\xe3\\x81x", x, false, "\\xe3"},
        {"overlong, two bytes", "\xC0\xAF", 0, 0, "\\xc0\\xaf", {}, false, "\\xc0"},
        {"overlong, three bytes", "\xE0\x80\xAF", 0, 0, "\\xe0\\x80\\xaf", {}, false, "\\xe0"},
        {"overlong, four bytes", "\xF0\x80\x80\xAF", 0, 0, "\\xf0\\x80\\x80\\xaf", {}, false, "\\xf0"},
        {"a surrogate", "\xED\xA0\x80", 0, 0, "\\xed\\xa0\\x80", {}, false, "\\xed"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", 0, 0, "\\xf4\\x90\\x80\\x80", {}, false, "\\xf4"},
        {"a five-byte form", "\xF8\x88\x80\x80\x80", 0, 0, "\\xf8\\x88\\x80\\x80\\x80", {}, false, "\\xf8"},
        {"a stray continuation byte 0x80", "\x80", 0, 0, "\\x80", {}, false, "\\x80"},
        {"a stray continuation byte 0xA0", "\xA0", 0, 0, "\\xa0", {}, false, "\\xa0"},
        {"0xFD", "\xFD", 0, 0, "\\xfd", {}, false, "\\xfd"},
        {"0xFE", "\xFE", 0, 0, "\\xfe", {}, false, "\\xfe"},
        {"0xFF before letters", "\xFFxyz", 0, 0, "\\xffxyz", xyz, false, "\\xff"},
    };
    for (const auto& c : cases) {
        const machine::Utf8Char read = machine::read_utf8(c.in, 0);
        EXPECT_EQ(read.cp, c.cp) << c.what;
        EXPECT_EQ(read.length, c.length) << c.what;
        EXPECT_EQ(machine::utf8_step(c.in, 0), c.length == 0 ? 1 : c.length) << c.what;
        EXPECT_EQ(host::printable(c.in), c.printed) << c.what;
        EXPECT_EQ(keys::for_text(c.in), c.typed) << c.what;
        EXPECT_EQ(machine::utf8_to_sjis(c.in).empty(), c.typed.empty()) << c.what;
        // A browser key is typed only when it is one whole character.
        EXPECT_EQ(browser_keys(c.in), c.browser_types ? c.typed : Keys{}) << c.what;
        EXPECT_EQ(script_error("\"" + c.in + "\""), "s:1:2: unknown key '" + c.quoted + "'") << c.what;
    }
}

TEST(Utf8, TheEdgesOfEachLengthReadWhileCompiling) {
    static_assert(machine::read_utf8("\xE8\x82\xA5", 0).cp == U'\u80A5');
    static_assert(machine::read_utf8("\xC0\x80", 0).length == 0);
    static_assert(machine::read_utf8("\xED\xBF\xBF", 0).length == 0);
    static_assert(machine::read_utf8("\xF4\x8F\xBF\xBF", 0).cp == 0x10FFFF);
    static_assert(machine::read_utf8("\xC2\x80", 0).cp == 0x80);
    static_assert(machine::read_utf8("\xEF\xBF\xBF", 0).cp == 0xFFFF);
    SUCCEED();
}

// What the text plane makes of a byte written before 'A' (0x41, a trail
// byte): a lead byte pairs with it into one full-width character, any
// other byte is a character of its own.
TEST(Sjis, OnlyALeadBytePairsWithTheNextByte) {
    const struct {
        int byte;
        bool lead;
        char32_t shown;  // the row's first character; U+FFFD where CP932 has none
    } cases[] = {
        {0x7F, false, U'\u007F'}, {0x80, false, U'\uFFFD'}, {0x81, true, U'、'},      {0x9F, true, U'蘗'},
        {0xA0, false, U'\uFFFD'}, {0xA1, false, U'｡'},      {0xDF, false, U'ﾟ'},      {0xE0, true, U'漓'},
        {0xFC, true, U'魵'},      {0xFD, false, U'\uFFFD'}, {0xFE, false, U'\uFFFD'}, {0xFF, false, U'\uFFFD'},
    };
    for (const auto& c : cases) {
        const auto b = static_cast<std::uint8_t>(c.byte);
        EXPECT_EQ(machine::is_sjis_lead(b), c.lead) << std::hex << c.byte;
        machine::TextPlane t;
        t.write_plain(b);
        t.write_plain('A');
        EXPECT_EQ(t.at(1, 1).kind, c.lead ? machine::CellKind::lead : machine::CellKind::single) << std::hex << c.byte;
        EXPECT_EQ(t.at(2, 1).kind, c.lead ? machine::CellKind::trail : machine::CellKind::single) << std::hex << c.byte;
        const std::vector<machine::RowChar> row = machine::decode_row(t, 1);
        EXPECT_EQ(row[0].cp, c.shown) << std::hex << c.byte;
        EXPECT_EQ(row[0].width, c.lead ? 2 : 1) << std::hex << c.byte;
        EXPECT_EQ(machine::sjis_to_codepoint(b, 'A'), c.shown) << std::hex << c.byte;
        if (!c.lead) {
            EXPECT_EQ(row[1].cp, U'A') << std::hex << c.byte;
        }
    }
}

// A lead byte before a byte that is no trail byte shows as a blank, and
// that byte as itself.
TEST(Sjis, ALeadPairsOnlyWithATrailByte) {
    const struct {
        int trail;
        bool pairs;
    } cases[] = {
        {0x3F, false}, {0x40, true}, {0x7E, true}, {0x7F, false}, {0x80, true}, {0xFC, true}, {0xFD, false},
    };
    for (const auto& c : cases) {
        const auto b = static_cast<std::uint8_t>(c.trail);
        EXPECT_EQ(machine::is_sjis_trail(b), c.pairs) << std::hex << c.trail;
        machine::TextPlane t;
        t.write_plain(0x88);
        t.write_plain(b);
        EXPECT_EQ(t.at(1, 1).kind, c.pairs ? machine::CellKind::lead : machine::CellKind::single)
            << std::hex << c.trail;
        if (!c.pairs) {
            EXPECT_EQ(t.at(1, 1).byte, ' ') << std::hex << c.trail;
            EXPECT_EQ(t.at(2, 1).byte, b) << std::hex << c.trail;
        }
    }
}

}  // namespace
