// Outside bytes made safe for a message line.
#include <gtest/gtest.h>

#include <string>

#include "host/core/printable.h"

namespace {

TEST(Printable, ShowsTerminalCommandsAsHexAndCutsLongText) {
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"RET", "RET"},
        {"h\xC3\xA9 \xE8\xBA\xAB", "h\xC3\xA9 \xE8\xBA\xAB"},     // UTF-8 letters stay
        {"\x1b[2J\x07\t\n\x7f", "\\x1b[2J\\x07\\x09\\x0a\\x7f"},  // C0 controls and DEL
        {"\xC2\x9B"
         "2J",
         "\\xc2\\x9b2J"},                                               // a C1 control (CSI) in UTF-8
        {"\xFF\xC3", "\\xff\\xc3"},                                     // not UTF-8, and cut short
        {"\xC0\xAF\xE0\x80\xAF", "\\xc0\\xaf\\xe0\\x80\\xaf"},          // overlong forms
        {"\xED\xA0\x80", "\\xed\\xa0\\x80"},                            // a surrogate
        {std::string(41, 'a'), std::string(40, 'a') + "\xE2\x80\xA6"},  // cut with an ellipsis
        {std::string(40, 'a'), std::string(40, 'a')},
        {std::string(50, '\x1b'),
         [] {
             std::string s;
             for (int i = 0; i < 40; ++i) s += "\\x1b";
             return s + "\xE2\x80\xA6";
         }()},
    };
    for (const auto& c : cases) EXPECT_EQ(host::printable(c.in), c.out) << c.in;
    EXPECT_EQ(host::printable("abcdef", 3), "abc\xE2\x80\xA6");
}

// Characters a terminal shows as nothing, or that move what follows them:
// format characters, the line and paragraph separators, private use. Each
// is shown as its code point; the visible characters beside them stay.
TEST(Printable, QuotesInvisibleCharactersAsCodePoints) {
    const struct {
        const char* what;
        std::string in;
        std::string out;
    } cases[] = {
        {"soft hyphen", "a\u00ADb", "a\\u{00ad}b"},
        {"Arabic number sign", "\u0600", "\\u{0600}"},
        {"Mongolian vowel separator", "\u180E", "\\u{180e}"},
        {"zero-width space", "\u200B", "\\u{200b}"},
        {"left-to-right and right-to-left marks", "\u200E\u200F", "\\u{200e}\\u{200f}"},
        {"line and paragraph separators", "\u2028\u2029", "\\u{2028}\\u{2029}"},
        {"a bidirectional override",
         "\u202E"
         "abc",
         "\\u{202e}abc"},
        {"an isolate", "\u2066", "\\u{2066}"},
        {"word joiner", "\u2060", "\\u{2060}"},
        {"byte-order mark", "\uFEFF", "\\u{feff}"},
        {"interlinear annotation", "\uFFF9", "\\u{fff9}"},
        {"tag characters", "\U000E0001\U000E0041\U000E007F", "\\u{e0001}\\u{e0041}\\u{e007f}"},
        {"private use", "\uE000\uF8FF", "\\u{e000}\\u{f8ff}"},
        {"supplementary private use", "\U000F0000\U0010FFFD", "\\u{f0000}\\u{10fffd}"},
        {"musical formatting", "\U0001D173", "\\u{1d173}"},
        // their neighbours are seen
        {"hyphenation point and per mille", "\u2027\u2030", "\u2027\u2030"},
        {"the last Arabic ligature", "\uFEFC", "\uFEFC"},
        {"replacement character", "\uFFFD", "\uFFFD"},
        {"a letter and a kana", "\u00AE\u3042", "\u00AE\u3042"},
    };
    for (const auto& c : cases) EXPECT_EQ(host::printable(c.in), c.out) << c.what;
    // Each counts as one character of the length shown.
    EXPECT_EQ(host::printable("\u200B\u200B\u200B", 2), "\\u{200b}\\u{200b}\u2026");
}

}  // namespace
