// Shift JIS literals, converted as the program's own are, through both kinds
// of output. Several of them hold the byte 0x5C (a backslash in ASCII) as their
// second byte, which must neither end a character nor start an escape.
#include <string>

#include "machine_harness.h"
#include "platform/console.h"
#include "platform/sjis_text.h"

namespace {

using namespace pc98::literals;

std::string utf8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

std::string cell_bytes(const machine::TextPlane& t, int row, int first, int last) {
    std::string s;
    for (int c = first; c <= last; ++c) s += static_cast<char>(t.at(c, row).byte);
    return s;
}

class ShiftJis : public test::MachineTest {};

TEST_F(ShiftJis, LiteralsAreShiftJisInTheBinary) {
    EXPECT_EQ(std::string("表示色"_sjis), "\x95\x5C\x8E\xA6\x90\x46");
    EXPECT_EQ(std::string("ソ予能"_sjis), "\x83\x5C\x97\x5C\x94\x5C");
    EXPECT_EQ(std::string("表示色"_sjis), test::sjis(utf8(u8"表示色")));
}

TEST_F(ShiftJis, TextsHoldingTheByte5CComeThroughIntact) {
    struct Case {
        const char* text;
        const char8_t* shown;
    };
    const Case cases[] = {{"表示色"_sjis, u8"表示色"}, {"ソ予能"_sjis, u8"ソ予能"}, {"表\\"_sjis, u8"表\\"}};
    int r = 1;
    for (const Case& c : cases) {
        const std::string bytes = c.text;
        const int last = static_cast<int>(bytes.size());
        // As the format itself, by plain output.
        pc98::gotoxy(1, r);
        pc98::printf(c.text);
        EXPECT_EQ(cell_bytes(m.text, r, 1, last), bytes);
        EXPECT_EQ(cells(r, 1, last), utf8(c.shown));
        EXPECT_EQ(m.text.at(1, r).kind, machine::CellKind::lead);
        EXPECT_EQ(m.text.at(2, r).kind, machine::CellKind::trail);
        // As an argument, by attributed output in colour.
        pc98::gotoxy(1, r + 1);
        pc98::textcolor(4);
        pc98::cprintf("%s", c.text);
        EXPECT_EQ(cell_bytes(m.text, r + 1, 1, last), bytes);
        EXPECT_EQ(cells(r + 1, 1, last), utf8(c.shown));
        EXPECT_EQ(attr(2, r + 1), 0x04);
        r += 2;
    }
}

}  // namespace
