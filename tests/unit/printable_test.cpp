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
         "\\xc2\\x9b2J"},  // a C1 control (CSI) in UTF-8
        {"\xE2\x80\xAE"
         "abc",
         "\\xe2\\x80\\xaeabc"},                                         // a bidirectional override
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

}  // namespace
