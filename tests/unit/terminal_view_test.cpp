// The terminal's picture of the machine: text cells, their colours and
// widths, and the graphics plane as braille in the blank cells.
#include <gtest/gtest.h>

#include <string>

#include "check/check.h"
#include "host/terminal/cell_view.h"
#include "machine/keys.h"
#include "machine_harness.h"

namespace {

// A row as the terminal shows it: `blanks` blanks, then the text.
std::string indented(std::size_t blanks, const char* text) { return std::string(blanks, ' ').append(text); }

using host::terminal::Braille;
using host::terminal::braille_at;
using host::terminal::CellView;
using host::terminal::compose;
using host::terminal::Place;
using host::terminal::TermCell;
using host::terminal::ViewOptions;
namespace ansi = host::terminal::ansi;

// As a terminal with East Asian ambiguous characters one column wide (tmux):
// CJK two columns, the plus-minus sign and the braille one.
int narrow_ambiguous(char32_t ch) {
    if (ch < 0x20) return -1;
    if ((ch >= 0x3000 && ch <= 0x9FFF) || (ch >= 0xFF01 && ch <= 0xFF60)) return 2;
    return 1;
}

struct TerminalView : ::testing::Test {
    machine::Machine m;
    CellView view;

    void write(int col, int row, const std::string& utf8, std::uint16_t attr = 0x0F) {
        m.text.set_cursor(col, row);
        m.text.set_attr(attr);
        for (const char b : test::sjis(utf8)) m.text.write_attributed(static_cast<std::uint8_t>(b));
    }
    void build(bool graphics = true) { compose(m, ViewOptions{graphics, narrow_ambiguous}, view); }
};

TEST(TerminalBraille, EachDotCoversItsFourByFourPixels) {
    struct Case {
        int x, y;
        int col, row;
        std::uint8_t dots;
    };
    // Dots 1-3 and 7 down the left half, 4-6 and 8 down the right.
    const Case cases[] = {
        {0, 0, 1, 1, 0x01},  {3, 3, 1, 1, 0x01},       {0, 4, 1, 1, 0x02},  {2, 11, 1, 1, 0x04},
        {1, 12, 1, 1, 0x40}, {4, 0, 1, 1, 0x08},       {7, 7, 1, 1, 0x10},  {5, 8, 1, 1, 0x20},
        {7, 15, 1, 1, 0x80}, {639, 399, 80, 25, 0x80}, {8, 16, 2, 2, 0x01},
    };
    for (const Case& c : cases) {
        machine::GraphicsPlane g;
        g.open();
        g.set_colour(5);
        g.plot(c.x, c.y);
        const Braille b = braille_at(g, c.col, c.row);
        EXPECT_EQ(b.dots, c.dots) << "pixel " << c.x << "," << c.y;
        EXPECT_EQ(b.colour, 5);
        // the cell beside it stays dark
        const int other = c.col == 80 ? 79 : c.col + 1;
        EXPECT_EQ(braille_at(g, other, c.row).dots, 0) << "pixel " << c.x << "," << c.y;
    }
}

TEST(TerminalBraille, FieldFrameLeftSideLightsTheRightDotsOfColumn12) {
    machine::GraphicsPlane g;
    g.open();
    g.set_colour(3);
    g.rectangle(95, 48, 167, 64);
    // x = 95 is the last pixel column of text column 12: dots 4, 5, 6, 8
    EXPECT_EQ(braille_at(g, 12, 4).dots, 0xB8);
    // the top side runs through the first pixel row of columns 13-21: dots 1 and 4
    EXPECT_EQ(braille_at(g, 13, 4).dots, 0x09);
    // the bottom side is the first pixel row of row 5
    EXPECT_EQ(braille_at(g, 16, 5).dots, 0x09);
    EXPECT_EQ(braille_at(g, 16, 4).colour, 3);
}

TEST(TerminalBraille, ColourIsTheMostFrequentAmongLitPixelsTiesToTheLowerNumber) {
    machine::GraphicsPlane g;
    g.open();
    g.set_colour(5);
    for (int x = 0; x < 3; ++x) g.plot(x, 0);
    g.set_colour(2);
    for (int y = 0; y < 4; ++y) g.plot(7, y);
    EXPECT_EQ(braille_at(g, 1, 1).colour, 2);
    g.set_colour(14);
    for (int x = 0; x < 4; ++x) g.plot(x, 15);
    EXPECT_EQ(braille_at(g, 1, 1).colour, 2);  // 4 green, 4 yellow
}

TEST_F(TerminalView, GraphicsShowsOnlyThroughBlankUnreversedCells) {
    m.graphics.open();
    m.graphics.set_colour(14);
    m.graphics.line(0, 40, 639, 40);  // through row 3
    write(10, 3, "A");
    write(20, 3, " ", 0x20A);  // a reversed blank, as in the entry field
    build();
    EXPECT_EQ(view.at(5, 3), (TermCell{char32_t(0x2800 + 0x24), ansi::yellow, ansi::black, Place::single}));
    EXPECT_EQ(view.at(10, 3).ch, U'A');
    EXPECT_EQ(view.at(20, 3), (TermCell{U' ', ansi::black, ansi::green, Place::single}));
    EXPECT_EQ(view.at(5, 4).ch, U' ');

    build(false);  // --no-graphics
    EXPECT_EQ(view.at(5, 3).ch, U' ');
    m.graphics.close();
    build();
    EXPECT_EQ(view.at(5, 3).ch, U' ');
}

// At 24 rows the help panel's frame (430, 206)-(638, 386) has its bottom
// edge in row 25: folded into the lowest dots of row 24, under its sides.
TEST_F(TerminalView, Row25FoldsIntoTheLowestDotsOfRow24) {
    m.graphics.open();
    m.graphics.set_colour(2);
    m.graphics.rectangle(430, 206, 638, 386);
    m.graphics.set_colour(5);
    m.graphics.line(0, 370, 100, 370);  // row 24's own dots, in another colour
    write(30, 24, "A");
    write(30, 25, "B");  // the program writes no text in row 25; it is not folded
    build();
    EXPECT_EQ(view.at(60, 24).ch, U' ');
    EXPECT_EQ(view.at(60, 25).ch, char32_t(0x2800 + 0x09));  // the edge's top dots
    ViewOptions folded{true, narrow_ambiguous, true};
    compose(m, folded, view);
    EXPECT_EQ(view.at(60, 24), (TermCell{char32_t(0x2800 + 0xC0), ansi::green, ansi::black, Place::single}));
    EXPECT_EQ(view.at(54, 24).ch, char32_t(0x2800 + 0xB8));  // the left side, x = 430: the corner
    EXPECT_EQ(view.at(80, 24).ch, char32_t(0x2800 + 0xF8));  // the right side, x = 638, and the edge
    EXPECT_EQ(view.at(5, 24), (TermCell{char32_t(0x2800 + 0x09), ansi::magenta, ansi::black, Place::single}));
    EXPECT_EQ(view.at(30, 24).ch, U'A');
    EXPECT_EQ(view.at(40, 24).ch, U' ');  // nothing below it
}

TEST_F(TerminalView, TextColoursAsAnsiReverseAsBackground) {
    struct Case {
        std::uint16_t attr;
        std::uint8_t fg, bg;
    };
    const Case cases[] = {
        {0x0F, ansi::white, ansi::black},   {0x02, ansi::green, ansi::black}, {0x04, ansi::red, ansi::black},
        {0x0E, ansi::yellow, ansi::black},  {0x09, ansi::blue, ansi::black},  {0x0B, ansi::cyan, ansi::black},
        {0x203, ansi::black, ansi::cyan},   {0x204, ansi::black, ansi::red},  {0x20A, ansi::black, ansi::green},
        {0x20E, ansi::black, ansi::yellow},
    };
    int col = 1;
    for (const Case& c : cases) write(col++, 1, "x", c.attr);
    build();
    col = 1;
    for (const Case& c : cases) {
        const TermCell& t = view.at(col++, 1);
        EXPECT_EQ(t.fg, c.fg) << "attr " << c.attr;
        EXPECT_EQ(t.bg, c.bg) << "attr " << c.attr;
    }
}

TEST_F(TerminalView, AmbiguousFullWidthCharactersArePlacedAndKeepTheirColumns) {
    // Row 4 of the check screen, from column 27.
    write(27, 4, "  正常 ±10%　太りすぎ 20 %以上");
    build();
    EXPECT_EQ(view.at(29, 4).place, Place::wide);  // 正
    EXPECT_EQ(view.at(30, 4).place, Place::second);
    EXPECT_EQ(view.at(34, 4), (TermCell{U'±', ansi::white, ansi::black, Place::placed}));
    EXPECT_EQ(view.at(35, 4).place, Place::second);
    EXPECT_EQ(view.at(36, 4).ch, U'1');
    EXPECT_EQ(view.at(50, 4).ch, U'2');

    const auto rows = host::terminal::plain_rows(view);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[3], indented(28, "正常 ± 10%　太りすぎ 20 %以上"));
}

TEST_F(TerminalView, PlainRowsTrimBlanksAndDropTheRowsAfterTheLast) {
    write(24, 8, "-----");
    write(24, 9, "|  がんばって   |");
    build();
    const auto rows = host::terminal::plain_rows(view);
    ASSERT_EQ(rows.size(), 9u);
    EXPECT_EQ(rows[0], "");
    EXPECT_EQ(rows[7], indented(23, "-----"));
    EXPECT_EQ(rows[8], indented(23, "|  がんばって   |"));
}

TEST_F(TerminalView, ControlBytesShowAsBlanks) {
    m.text.set_cursor(1, 1);
    m.text.write_attributed(0x01);
    build();
    EXPECT_EQ(view.at(1, 1).ch, U' ');
}

// The check screen after a height and a weight: every cell that holds pixels
// of a marker shows braille in the marker's colour, however many pixels of
// frames and limit lines share it.
struct TerminalMarkers : test::MachineTest {
    struct Seen {
        int cells = 0;    // cells holding the marker's pixels
        int crowded = 0;  // of them, where other colours outnumber it
    };

    void enter(const std::string& height, const std::string& weight) {
        pump.type("1" + height).press(machine::keys::ret).type("2" + weight).press(machine::keys::ret);
        EXPECT_THROW(himando::check_main(), machine::HostStop);  // waits for more
    }

    // The chart cells (left of the help panel) holding pixels of this colour.
    Seen expect_marker(int colour, std::uint8_t hue) {
        CellView view;
        compose(m, ViewOptions{true, narrow_ambiguous}, view);
        Seen seen;
        for (int row = 14; row <= 25; ++row) {
            for (int col = 1; col <= 53; ++col) {
                int mine = 0, others = 0;
                for (int y = 16 * (row - 1); y < 16 * row; ++y)
                    for (int x = 8 * (col - 1); x < 8 * col; ++x) {
                        const int p = m.graphics.pixel(x, y);
                        if (p == colour)
                            ++mine;
                        else if (p != 0)
                            ++others;
                    }
                if (mine == 0) continue;
                ++seen.cells;
                if (others > mine) ++seen.crowded;
                const TermCell& t = view.at(col, row);
                EXPECT_EQ(t.fg, hue) << "cell " << col << "," << row;
                EXPECT_EQ(t.ch, char32_t(0x2800 + braille_at(m.graphics, col, row).dots)) << col << "," << row;
            }
        }
        return seen;
    }
};

TEST_F(TerminalMarkers, AMarkerShowsInItsColourOnTheLimitLinesAndAwayFromThem) {
    enter("170", "65");  // both "very nice", each on its chart's limit lines
    const Seen on_lines = expect_marker(2, ansi::green);
    EXPECT_GE(on_lines.cells, 4);    // two circles, each over at least two cells
    EXPECT_GE(on_lines.crowded, 1);  // the lines outnumber a marker somewhere
}

TEST_F(TerminalMarkers, AwayFromTheLinesAMarkerKeepsItsColourAndShape) {
    enter("190", "30");  // far too light by both methods: red, below every line
    const Seen alone = expect_marker(4, ansi::red);
    EXPECT_GE(alone.cells, 4);
    EXPECT_EQ(alone.crowded, 0);
}

}  // namespace
