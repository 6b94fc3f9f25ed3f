// The text console, keyboard and speaker as the program sees them through the
// pc98 operations.
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "machine_harness.h"
#include "platform/console.h"

namespace {

using machine::CellKind;

// Fixture for the console, keyboard and sound tests: each test drives pc98 operations and then
// reads the outcome from the machine m. Positions given to m.text.at, cells and attr are screen
// positions counted from 1, while pc98::gotoxy counts from the corner of the current window, so an
// expected column is often window left + col - 1.
class Console : public test::MachineTest {
protected:
    // Every full-width character whole: a lead cell followed by its trail
    // cell, valid Shift JIS, and no trail without its lead.
    void expect_row_decodes(int r) const {
        // Walks by character, not by cell: a lead consumes its trail through the extra ++c below,
        // so a trail met at the top of the loop has lost its lead and fails the check for a single
        // cell.
        for (int c = 1; c <= machine::TextPlane::cols; ++c) {
            const machine::Cell& cell = m.text.at(c, r);
            SCOPED_TRACE("row " + std::to_string(r) + " col " + std::to_string(c));
            if (cell.kind == CellKind::lead) {
                // A lead in column 80 has no room for its trail. ASSERT returns from this helper
                // before at(c + 1) reads past the row, but the calling test goes on.
                ASSERT_LT(c, machine::TextPlane::cols);
                const machine::Cell& trail = m.text.at(c + 1, r);
                EXPECT_EQ(trail.kind, CellKind::trail);
                EXPECT_TRUE(machine::is_sjis_lead(cell.byte));
                EXPECT_TRUE(machine::is_sjis_trail(trail.byte));
                ++c;
            } else {
                EXPECT_EQ(cell.kind, CellKind::single);
                EXPECT_FALSE(machine::is_sjis_lead(cell.byte));
            }
        }
        // Two bytes can each lie in the valid range and still form no character, so the decoded
        // row is searched as well.
        EXPECT_EQ(row(r).find("\xEF\xBF\xBD"), std::string::npos) << row(r);  // no U+FFFD
    }
    std::string blanks(int n) const { return std::string(static_cast<std::size_t>(n), ' '); }
};

TEST_F(Console, PlainOutputIgnoresTheAttributeAndTheWindowAttributedOutputKeepsToThem) {
    pc98::textattr(0x204);
    pc98::cprintf("ab");
    pc98::printf("cd");
    pc98::cprintf("e");
    EXPECT_EQ(cells(1, 1, 5), "abcde");
    for (int c : {1, 2, 5}) EXPECT_EQ(attr(c, 1), 0x204) << c;
    for (int c : {3, 4}) EXPECT_EQ(attr(c, 1), 0x0F) << c;  // one cursor for both
    EXPECT_EQ(m.text.cursor_col(), 6);

    // Setting the window also moves the cursor to its top-left cell, so the plain text starts at
    // column 10 and its 15 characters reach column 24.
    pc98::window(10, 5, 20, 8);
    pc98::printf("%s", "0123456789ABCDE");  // runs past the window's right edge
    EXPECT_EQ(cells(5, 10, 24), "0123456789ABCDE");
    EXPECT_EQ(m.text.cursor_col(), 25);
    EXPECT_EQ(m.text.cursor_row(), 5);

    // Window row 2 is screen row 6. The window is 11 columns wide, so 0 to A fill columns 10 to 20
    // and BCDE goes to row 7; reading column 21 as well shows that nothing spilled over the edge.
    pc98::gotoxy(1, 2);
    pc98::cprintf("%s", "0123456789ABCDE");  // wraps at column 20
    EXPECT_EQ(cells(6, 10, 21), "0123456789A ");
    EXPECT_EQ(cells(7, 10, 14), "BCDE ");
}

TEST_F(Console, PlainNewLineGoesToColumnOneOfTheNextRowEvenInAWindow) {
    pc98::window(10, 5, 20, 8);
    // Column 3, row 2 of the window is cell 12,6 of the screen. The newline then ignores the
    // window's left edge at 10, which is why y lands in column 1.
    pc98::gotoxy(3, 2);
    pc98::printf("x\ny");
    EXPECT_EQ(m.text.at(12, 6).byte, 'x');
    EXPECT_EQ(m.text.at(1, 7).byte, 'y');
    EXPECT_EQ(m.text.cursor_col(), 2);
    EXPECT_EQ(m.text.cursor_row(), 7);
}

TEST_F(Console, PlainOutputScrollsTheWholeScreenPastRow25) {
    pc98::gotoxy(1, 1);
    pc98::printf("top");
    pc98::gotoxy(1, 25);
    // The newline on row 25 moves every row up by one: "last" ends on row 24, "top" leaves the
    // screen, and row 1 receives the blank row 2.
    pc98::printf("last\nnew");
    EXPECT_EQ(cells(24, 1, 4), "last");
    EXPECT_EQ(cells(25, 1, 4), "new ");
    EXPECT_EQ(cells(1, 1, 3), "   ");
}

TEST_F(Console, WindowPositionsAreRelativeAndGotoxyOutsideItIsIgnored) {
    pc98::window(10, 5, 20, 8);  // 11 columns, 4 rows
    EXPECT_EQ(m.text.cursor_col(), 10);
    EXPECT_EQ(m.text.cursor_row(), 5);
    EXPECT_EQ(pc98::wherex(), 1);
    EXPECT_EQ(pc98::wherey(), 1);

    pc98::gotoxy(3, 2);
    EXPECT_EQ(m.text.cursor_col(), 12);
    EXPECT_EQ(m.text.cursor_row(), 6);
    EXPECT_EQ(pc98::wherex(), 3);
    EXPECT_EQ(pc98::wherey(), 2);

    // 10 + 11 - 1 = 20 and 5 + 4 - 1 = 8. The loop below relies on the cursor resting here, since
    // each ignored move must leave it at 20,8.
    pc98::gotoxy(11, 4);  // the bottom-right cell is inside
    EXPECT_EQ(m.text.cursor_col(), 20);
    EXPECT_EQ(m.text.cursor_row(), 8);

    // With 11 columns and 4 rows, 0 and 12 are the nearest columns outside and 0 and 5 the nearest
    // rows, so a limit that is off by one shows up.
    const struct { int col, row; } outside[] = {{0, 1}, {1, 0}, {0, 0}, {12, 1}, {1, 5}, {-1, 2}, {12, 5}, {100, 100}};
    for (const auto& p : outside) {
        pc98::gotoxy(p.col, p.row);
        EXPECT_EQ(m.text.cursor_col(), 20) << p.col << "," << p.row;
        EXPECT_EQ(m.text.cursor_row(), 8) << p.col << "," << p.row;
    }
}

TEST_F(Console, WindowIgnoresInvalidRectangles) {
    // Covers edges below 1, edges past column 80 or row 25, left greater than right (11 > 10), top
    // greater than bottom (9 > 8), and single cells just off the screen.
    const struct {
        int left, top, right, bottom;
    } invalid[] = {
        {0, 1, 80, 25}, {1, 0, 80, 25},  {1, 1, 81, 25}, {1, 1, 80, 26}, {11, 5, 10, 8},
        {10, 9, 20, 8}, {-5, 1, 10, 10}, {81, 1, 81, 1}, {1, 26, 1, 26},
    };
    pc98::window(10, 5, 20, 8);
    // Moves off the window's corner to 11,6. A rejected call that still sent the cursor home would
    // otherwise go unnoticed.
    pc98::gotoxy(2, 2);
    for (const auto& w : invalid) {
        pc98::window(w.left, w.top, w.right, w.bottom);
        const machine::Rect& now = m.text.window();
        EXPECT_EQ(now.left, 10);
        EXPECT_EQ(now.top, 5);
        EXPECT_EQ(now.right, 20);
        EXPECT_EQ(now.bottom, 8);
        EXPECT_EQ(m.text.cursor_col(), 11);  // the cursor does not move either
        EXPECT_EQ(m.text.cursor_row(), 6);
    }
    pc98::window(80, 25, 80, 25);  // a single cell is a valid window
    EXPECT_EQ(m.text.window().left, 80);
    EXPECT_EQ(m.text.cursor_col(), 80);
    EXPECT_EQ(m.text.cursor_row(), 25);
}

TEST_F(Console, ClrscrBlanksOnlyTheWindowInTheNormalAttribute) {
    pc98::textattr(0x20E);
    for (int r = 1; r <= 25; ++r) {
        pc98::gotoxy(1, r);
        // Row 25 gets only 79 characters, so the fill stays short of the last cell, where going on
        // could scroll the rows already written.
        pc98::cprintf("%s", std::string(r < 25 ? 80 : 79, '#').c_str());
    }
    pc98::window(55, 14, 80, 25);
    // Leaves the corner first, so that the cursor position checked below must come from clrscr and
    // not from window.
    pc98::gotoxy(5, 5);
    pc98::clrscr();
    EXPECT_EQ(m.text.cursor_col(), 55);
    EXPECT_EQ(m.text.cursor_row(), 14);
    for (int r = 1; r <= 25; ++r) {
        for (int c = 1; c <= 80; ++c) {
            const bool inside = r >= 14 && c >= 55;
            if (r == 25 && c == 80) continue;  // never written
            EXPECT_EQ(m.text.at(c, r).byte, inside ? ' ' : '#') << c << "," << r;
            EXPECT_EQ(attr(c, r), inside ? 0x0F : 0x20E) << c << "," << r;
        }
    }
    EXPECT_EQ(m.text.attr(), 0x20E);  // the current attribute stays
}

TEST_F(Console, AttributedOutputWrapsAndScrollsItsWindowOnly) {
    // These markers stand in columns 11 and 12, next to the window's three rows and the row below
    // it. A scroll that reached beyond the window would move or erase them.
    for (int r = 1; r <= 4; ++r) {
        pc98::gotoxy(11, r);
        pc98::printf("|%d", r);  // just right of the window
    }
    pc98::window(1, 1, 10, 3);
    pc98::textattr(0x20A);
    // 35 characters for 30 cells: the digits, small letters and capitals fill the three rows, then
    // xyzuv forces one scroll. The digits are lost and the small letters become row 1.
    pc98::cprintf("0123456789abcdefghijABCDEFGHIJxyzuv");
    EXPECT_EQ(cells(1, 1, 12), "abcdefghij|1");
    EXPECT_EQ(cells(2, 1, 12), "ABCDEFGHIJ|2");
    EXPECT_EQ(cells(3, 1, 12), "xyzuv     |3");
    EXPECT_EQ(cells(4, 1, 12), "          |4");
    for (int c = 1; c <= 5; ++c) EXPECT_EQ(attr(c, 3), 0x20A) << c;
    for (int c = 6; c <= 10; ++c) EXPECT_EQ(attr(c, 3), 0x0F) << c;  // the new row is blank, normal attribute
    EXPECT_EQ(m.text.cursor_col(), 6);
    EXPECT_EQ(m.text.cursor_row(), 3);
}

TEST_F(Console, FullWidthCharacterThatWouldNotFitStartsTheNextRow) {
    const std::string a = test::sjis("あ");
    const std::string ai = test::sjis("あい");

    // Five columns: ab takes 1 and 2, あ takes 3 and 4, and い needs two cells where only column 5
    // is left.
    pc98::window(1, 1, 5, 2);
    pc98::textattr(0x204);
    pc98::cprintf("ab%s", ai.c_str());
    EXPECT_EQ(cells(1, 1, 6), "abあ  ");
    EXPECT_EQ(m.text.at(5, 1).byte, ' ');  // the last column stays empty
    EXPECT_EQ(cells(2, 1, 3), "い ");
    EXPECT_EQ(m.text.at(1, 2).kind, CellKind::lead);
    EXPECT_EQ(attr(1, 2), 0x204);
    EXPECT_EQ(m.text.cursor_col(), 3);
    EXPECT_EQ(m.text.cursor_row(), 2);

    // The same at the screen's edge, for plain output.
    pc98::window(1, 1, 80, 25);
    pc98::gotoxy(80, 10);
    pc98::printf("%s", a.c_str());
    EXPECT_EQ(m.text.at(80, 10).byte, ' ');
    EXPECT_EQ(cells(11, 1, 2), "あ");
    EXPECT_EQ(m.text.cursor_col(), 3);
    EXPECT_EQ(m.text.cursor_row(), 11);

    // And at an inner window's edge: nothing is written right of it.
    pc98::printf("%s", std::string(160, '.').c_str());  // row 11 from column 3 on, all of row 12
    // The dots already on rows 11 and 12 make a stray write visible.
    pc98::window(30, 11, 39, 12);
    // Window column 10 is screen column 39, the last one inside; a character written here would
    // spill into column 40.
    pc98::gotoxy(10, 1);
    pc98::cprintf("%s", a.c_str());
    // The skipped last column keeps its dot: moving on to the next row does not blank the cell
    // left behind.
    EXPECT_EQ(cells(11, 39, 41), "...");
    EXPECT_EQ(cells(12, 30, 32), "あ.");
    for (int r = 10; r <= 12; ++r) expect_row_decodes(r);
}

TEST_F(Console, OverwritingEitherHalfOfAFullWidthCharacterBlanksTheOtherHalf) {
    const std::string kana = test::sjis("あいう");  // columns 1-6
    const std::string wide = test::sjis("え");
    // The three characters have their leads at 1, 3 and 5, so columns 1 to 6 hit each half once
    // and column 7 lies just past them, where the text must stay whole.
    for (int col = 1; col <= 7; ++col) {
        for (bool full_width : {false, true}) {
            SCOPED_TRACE("at column " + std::to_string(col) + (full_width ? " full-width" : " single"));
            pc98::clrscr();
            pc98::printf("%s", kana.c_str());
            pc98::gotoxy(col, 1);
            pc98::textattr(0x203);
            pc98::cprintf("%s", full_width ? wide.c_str() : "x");
            expect_row_decodes(1);
            // A full-width character at column 2 covers 2 and 3: it takes the trail of あ and the
            // lead of い, so columns 1 and 4 must turn blank while う stays.
            const int last = col + (full_width ? 1 : 0);  // the cells written
            const char* const originals[] = {"あ", "い", "う"};
            for (int k = 0; k < 3; ++k) {
                const int lead = 2 * k + 1;
                const int trail = lead + 1;
                const bool lead_hit = lead >= col && lead <= last;
                const bool trail_hit = trail >= col && trail <= last;
                // When both halves are hit, as by a full-width character at column 3, no branch
                // applies; the check after the loop covers the new character.
                if (!lead_hit && !trail_hit) {
                    EXPECT_EQ(cells(1, lead, lead), originals[k]);  // untouched, in its place
                } else if (!lead_hit) {
                    EXPECT_EQ(m.text.at(lead, 1).byte, ' ') << lead;  // the cut-off half is blank
                } else if (!trail_hit) {
                    EXPECT_EQ(m.text.at(trail, 1).byte, ' ') << trail;
                }
            }
            EXPECT_EQ(cells(1, col, col), full_width ? "え" : "x");
        }
    }
}

TEST_F(Console, ScrollingAWindowThatCutsFullWidthCharactersKeepsEveryRowWhole) {
    const std::string line = test::sjis("あいうえおかきくけこ");  // 20 columns
    for (int r = 1; r <= 6; ++r) {
        // Odd rows have their leads in odd columns, even rows in even columns, so neighbouring
        // rows never line up and a scroll brings differently aligned halves together at the
        // window's edges.
        pc98::gotoxy(r % 2 ? 1 : 2, r);  // even rows shifted by one
        pc98::printf("%s", line.c_str());
    }
    // On odd rows column 4 is a trail and column 13 a lead, so both edges split a character; on
    // even rows both edges fall between characters.
    pc98::window(4, 1, 13, 6);  // cuts characters on both edges of some rows
    pc98::gotoxy(1, 6);
    // The cursor is on the window's bottom row, so each newline scrolls once. The half left
    // outside the window must be blanked whenever its partner moves away.
    pc98::cprintf("\n\n");  // two scrolls
    for (int r = 1; r <= 6; ++r) expect_row_decodes(r);
    // Clearing cuts at the same two edges, so it too has to blank the halves outside.
    pc98::clrscr();
    for (int r = 1; r <= 6; ++r) {
        expect_row_decodes(r);
        EXPECT_EQ(cells(r, 4, 13), blanks(10));
    }
}

TEST_F(Console, FormatsAsUsualAndOutputsABadPercentAndTheRestLiterally) {
    const struct {
        // A stored call lets each case pass its own argument types and delays the output until the
        // loop has placed the cursor. In "%d%q%d" the first %d is converted, and from %q on
        // everything is copied, even the valid %d after it.
        std::function<int()> call;
        std::string shown;
    } cases[] = {
        {[] { return pc98::printf("%d  %s", 1, "menu"); }, "1  menu"},
        {[] { return pc98::printf("%4.2f|%4.2f|%4.2f", 63.0, 3.17, 0.125); }, "63.00|3.17|0.12"},
        {[] { return pc98::printf("%4.2f", 0.375); }, "0.38"},  // halfway: to the even hundredth
        {[] { return pc98::printf("%5d|%-4d|%03d|%ld", 42, 7, 5, 123456789L); }, "   42|7   |005|123456789"},
        {[] { return pc98::printf("%*d|%.*f", 4, 7, 1, 2.25); }, "   7|2.2"},
        {[] { return pc98::printf("100%"); }, "100%"},
        {[] { return pc98::printf("50%% %d", 3); }, "50% 3"},
        {[] { return pc98::printf("20 %abc %d %s", 9, "x"); }, "20 %abc %d %s"},
        {[] { return pc98::printf("%d%q%d", 1, 2); }, "1%q%d"},
        {[] { return pc98::printf("%5.1"); }, "%5.1"},
        {[] { return pc98::printf("%c%c", 'o', 'k'); }, "ok"},
    };
    int r = 1;
    for (const auto& c : cases) {
        pc98::gotoxy(1, r);
        const int n = c.call();
        // Reads one cell more than the expected text, so surplus output fails too.
        EXPECT_EQ(cells(r, 1, static_cast<int>(c.shown.size()) + 1), c.shown + " ") << "row " << r;
        EXPECT_EQ(n, static_cast<int>(c.shown.size())) << "row " << r;
        ++r;
    }
}

TEST_F(Console, TextcolorReplacesOnlyTheColourTextattrSetsAll) {
    pc98::textattr(0x20A);
    // Only the low four bits change: 0x20A becomes 0x204, and the 0x200 part stays.
    pc98::textcolor(4);
    EXPECT_EQ(m.text.attr(), 0x204);
    pc98::textcolor(15);
    EXPECT_EQ(m.text.attr(), 0x20F);
    pc98::textattr(0x50E);  // blink and underline off, reverse and underline on
    pc98::textcolor(2);
    EXPECT_EQ(m.text.attr(), 0x502);
    // Setting the whole attribute drops the 0x500 part that textcolor had kept.
    pc98::textattr(15);
    EXPECT_EQ(m.text.attr(), 0x0F);
    pc98::textcolor(2);
    pc98::cprintf("g");
    EXPECT_EQ(attr(1, 1), 0x02);
}

TEST_F(Console, CursorShapeTextmodeAndTheFunctionKeyRow) {
    pc98::_setcursortype(pc98::NOCURSOR);
    EXPECT_FALSE(m.text.cursor_visible());
    pc98::_setcursortype(pc98::SOLIDCURSOR);
    EXPECT_TRUE(m.text.cursor_visible());
    EXPECT_EQ(m.text.cursor_shape(), 1);

    pc98::pc98fkeyoff();
    EXPECT_FALSE(m.text.fkey_row_shown());
    pc98::pc98fkeyon();
    EXPECT_TRUE(m.text.fkey_row_shown());

    // Changes the attribute, window, cursor and cells from their defaults, so that each reset
    // checked after textmode has something to undo.
    pc98::textattr(0x204);
    pc98::window(3, 3, 9, 9);
    pc98::cprintf("xyz");
    pc98::textmode(16);
    EXPECT_EQ(m.text.window().left, 1);
    EXPECT_EQ(m.text.window().bottom, 25);
    EXPECT_EQ(m.text.cursor_col(), 1);
    EXPECT_EQ(m.text.cursor_row(), 1);
    EXPECT_EQ(m.text.attr(), 0x0F);
    EXPECT_EQ(cells(3, 3, 5), "   ");
    EXPECT_EQ(attr(3, 3), 0x0F);
}

TEST_F(Console, GetchGivesEveryKeysCharacterByteFromTheSameQueueAsPc98key) {
    // DOWN, F1, HELP, RETURN, 1, UP, BS: a key without a character gives 0,
    // one key a read.
    pump.replace({0x3D00, 0x6200, 0x3F00, 0x1C0D, 0x0131, 0x3A00, 0x0E08});
    // The result is the low byte of the key value: 0x1C0D gives 0x0D and 0x0131 gives 0x31. A key
    // such as DOWN gives a single 0, with no second code on the next read.
    for (const int want : {0x00, 0x00, 0x00, 0x0D, 0x31}) EXPECT_EQ(pc98::getch(), want);
    EXPECT_EQ(m.keyboard.keys_read(), 5u);
    // Takes the sixth key, which shows that both calls draw on one queue; the getch after it gets
    // the seventh.
    EXPECT_EQ(pc98::pc98key(0), 0x3A00);  // the whole value
    EXPECT_EQ(pc98::getch(), 0x08);
    EXPECT_EQ(m.keyboard.keys_read(), 7u);
    // Neither reads echo.
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(row(r), blanks(80));
    EXPECT_EQ(m.text.cursor_col(), 1);
    // All seven keys are used up, so a further read ends in an exception instead of waiting
    // forever.
    EXPECT_THROW(pc98::getch(), machine::HostStop);
}

TEST_F(Console, AtolIs32BitWithBlanksAndSign) {
    const struct {
        const char* text;
        // A fixed 32-bit type, because long is 64 bits wide on some hosts and the last two cases
        // depend on wrapping: 2^31 becomes the minimum, and 2^32 + 1 becomes 1.
        std::int32_t value;
    } cases[] = {
        {"170", 170},
        {"  -42x", -42},
        {"+7", 7},
        {"\t 9 1", 9},
        {"065.5", 65},
        {"", 0},
        {"abc", 0},
        {"-", 0},
        {"- 5", 0},
        {"2147483647", std::numeric_limits<std::int32_t>::max()},
        {"-2147483648", std::numeric_limits<std::int32_t>::min()},
        {"2147483648", std::numeric_limits<std::int32_t>::min()},  // wraps like a 32-bit long
        {"4294967297", 1},
    };
    // Blanks, tabs included, are skipped, then one sign is taken, then digits up to the first
    // other character. In "- 5" the blank after the sign ends the number before it starts, giving
    // 0.
    for (const auto& c : cases) EXPECT_EQ(pc98::atol(c.text), c.value) << '"' << c.text << '"';
}

TEST_F(Console, SoundAndDelayRunOnTheMachineClock) {
    // Starting at 100 shows that the log holds clock times, not times since the first tone: 100,
    // 100 + 60 = 160 and 160 + 60 = 220.
    m.set_clock(100);
    pc98::sound(1000);
    pc98::delay(60);
    // A new tone replaces the running one directly, so the log has three entries and no silence
    // between the tones.
    pc98::sound(1400);
    pc98::delay(60);
    pc98::nosound();
    pc98::delay(0);
    const std::vector<machine::ToneChange>& log = tones.changes();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].ms, 100u);
    EXPECT_EQ(log[0].hz, 1000);
    EXPECT_EQ(log[1].ms, 160u);
    EXPECT_EQ(log[1].hz, 1400);
    EXPECT_EQ(log[2].ms, 220u);
    EXPECT_EQ(log[2].hz, 0);
    EXPECT_EQ(m.now_ms(), 220u);
}

TEST_F(Console, ExitUnwindsWithItsStatus) {
    try {
        // The exit is an exception, so the test process survives it and FAIL is reached only if
        // the call returns.
        pc98::exit(1);
        FAIL() << "exit returned";
    } catch (const pc98::ProgramExit& e) {
        EXPECT_EQ(e.status, 1);
    }
}

// Outside any binding, an operation stops the process with a message rather
// than acting on no machine; a binding's end restores the one before it.
TEST(Unbound, AnOperationWithNoMachineStopsWithAMessage) {
    // The death test runs the call in a child process, so the stop does not end the test run; the
    // text is matched against what the child writes to its error output.
    EXPECT_DEATH(pc98::clrscr(), "no machine bound");
    EXPECT_DEATH(pc98::delay(10), "no machine bound");
}

TEST(Unbound, BindingsNestAndRestore) {
    machine::Machine outer_m, inner_m;
    machine::KeyPump outer_p, inner_p;
    // The machines and pumps are declared before the bindings and so are destroyed after them.
    pc98::Binding outer(outer_m, outer_p);
    {
        // Lives only in this block. Its destructor at the closing brace makes the outer machine
        // current again, so the second gotoxy reaches outer_m.
        pc98::Binding inner(inner_m, inner_p);
        pc98::gotoxy(5, 3);
    }
    pc98::gotoxy(7, 2);
    // Still 5, not 7: the later move did not touch the inner machine.
    EXPECT_EQ(inner_m.text.cursor_col(), 5);
    EXPECT_EQ(outer_m.text.cursor_col(), 7);
}

}  // namespace
