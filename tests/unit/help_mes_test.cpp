// The help panel in the lower right corner of the check screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "check/check.h"
#include "help_panel_texts.h"
#include "machine_harness.h"
#include "platform/console.h"
#include "platform/graphics.h"

namespace {

using test::general_help;
using test::input_help;
using test::PanelLine;

// With no lines listed, expect_panel demands a blank in the normal attribute in each cell of the
// panel.
const std::vector<PanelLine> blank_panel = {};

class HelpPanel : public test::MachineTest {
protected:
    // help_mes draws its frame on the graphics plane, which has to be open first. The ASSERT stops
    // a test here if opening failed, before the pixel checks can report misleading errors.
    void SetUp() override {
        int driver = pc98::DETECT, mode = 0;
        pc98::registerbgidriver(pc98::PC98_driver);
        pc98::initgraph(&driver, &mode, "");
        ASSERT_EQ(pc98::graphresult(), 0);
    }

    // Columns 55-80 of rows 14-25 hold exactly these lines, the text of each
    // in its attribute and every other cell a blank in the normal attribute.
    void expect_panel(const std::vector<PanelLine>& lines) {
        for (int r = 14; r <= 25; ++r) {
            // 26 blanks stand for columns 55 to 80, so column c is at index c - 55. A row that no
            // line names keeps these blanks and must be empty on the screen.
            std::string want(26, ' ');
            std::uint16_t want_attr = 0x0F;
            std::size_t text_cells = 0;
            for (const PanelLine& l : lines) {
                if (l.row != r) continue;
                // The screen holds Shift JIS bytes, one per cell, so the text is converted before
                // it is measured or compared. A two-byte character therefore counts as two cells.
                const std::string s = test::sjis(l.text);
                want.replace(0, s.size(), s);
                want_attr = l.attr;
                text_cells = s.size();
            }
            for (int c = 55; c <= 80; ++c) {
                SCOPED_TRACE(::testing::Message() << "cell " << c << "," << r);
                EXPECT_EQ(m.text.at(c, r).byte, static_cast<std::uint8_t>(want[static_cast<std::size_t>(c - 55)]));
                // Cells behind a line's text were only cleared.
                const bool in_text = static_cast<std::size_t>(c - 55) < text_cells;
                // The attribute changes where the text ends: a text of 10 bytes has its own
                // attribute in columns 55 to 64 and 0x0F from 65 on.
                EXPECT_EQ(attr(c, r), in_text ? want_attr : 0x0F);
            }
        }
    }

    // The graphics plane holds the panel frame in this colour and nothing else.
    void expect_frame_only(int colour) {
        for (int y = 0; y < 400; ++y)
            for (int x = 0; x < 640; ++x) {
                // Only the outline counts, one pixel wide with the corners included. Colour 0
                // makes the expected plane entirely blank, which is how the erase cases use it.
                const bool on_frame = ((y == 206 || y == 386) && x >= 430 && x <= 638) ||
                                      ((x == 430 || x == 638) && y >= 206 && y <= 386);
                if (m.graphics.pixel(x, y) != (on_frame ? colour : 0)) {
                    ADD_FAILURE() << "pixel " << x << "," << y << " is " << int(m.graphics.pixel(x, y));
                    // Gives up at the first wrong pixel, since a missing frame would otherwise
                    // report over a thousand failures.
                    return;
                }
            }
    }

    // Texts in and around the panel, to see what a call clears and what it keeps.
    void fill_screen_around_panel() {
        // An attribute other than the normal 0x0F, so that a cell which was really cleared can be
        // told from one that was left alone.
        pc98::textattr(0x20E);
        for (int r = 13; r <= 25; ++r) {
            pc98::gotoxy(50, r);
            // Row 25 gets a shorter text that stops before column 80, because a character written
            // into the last cell of the window would scroll the screen and shift the rows above.
            pc98::cprintf("%s", r == 25 ? "#########################" : "###############################");
        }
        pc98::textattr(0x0F);
    }

    void expect_surroundings_kept() {
        // The five columns to the left of the panel and the row above it must keep both text and
        // attribute, which shows that the clearing stays inside columns 55 to 80 and rows 14 to
        // 25.
        for (int r = 13; r <= 25; ++r)
            for (int c = 50; c <= 54; ++c) {
                EXPECT_EQ(m.text.at(c, r).byte, '#') << c << "," << r;
                EXPECT_EQ(attr(c, r), 0x20E) << c << "," << r;
            }
        for (int c = 55; c <= 80; ++c) EXPECT_EQ(m.text.at(c, 13).byte, '#') << c;
    }
};

TEST_F(HelpPanel, EachTypeDrawsOnlyItsOwnTextOverWhateverWasThere) {
    struct Case {
        const char* name;
        int before;  // -1: the panel area holds other text instead
        int type;
        const std::vector<PanelLine>* lines;
        int frame_colour;
    };
    // Types other than 0, 1 and 2 still clear the area and draw the frame in colour 2, but write
    // no text. Only 0 draws the frame in colour 0.
    const Case cases[] = {
        {"general help over the input help", 2, 1, &general_help, 2},
        {"input help over the general help", 1, 2, &input_help, 2},
        {"general help twice", 1, 1, &general_help, 2},
        {"input help twice", 2, 2, &input_help, 2},
        {"general help over other text", -1, 1, &general_help, 2},
        {"erase over the general help", 1, 0, &blank_panel, 0},
        {"erase over other text", -1, 0, &blank_panel, 0},
        {"type 3 over the input help", 2, 3, &blank_panel, 2},
        {"type 3 over other text", -1, 3, &blank_panel, 2},
        {"type -1 over the general help", 1, -1, &blank_panel, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The plane and the text screen start afresh for each case, because expect_frame_only
        // would report pixels left by the case before.
        m.graphics.open();
        m.text.reset();
        fill_screen_around_panel();
        // A negative value here only means that there is no earlier call. As a type, -1 is passed
        // on to help_mes like any other number.
        if (c.before >= 0) himando::help_mes(c.before);
        himando::help_mes(c.type);
        expect_panel(*c.lines);
        expect_frame_only(c.frame_colour);
        expect_surroundings_kept();
    }
}

TEST_F(HelpPanel, RestoresWindowCursorAndAttribute) {
    struct Case {
        int type;
        int col, row;
        int attr_before;
        int colour_after;
    };
    // The starting cells include one inside the panel, 60,20, and the last cell of the screen,
    // 80,25, where output at the cursor could scroll.
    const Case cases[] = {
        {1, 4, 4, 0x02, 2}, {2, 4, 6, 0x0F, 2}, {0, 13, 4, 0x203, 0}, {3, 80, 25, 0x20A, 2}, {1, 60, 20, 0x204, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "type " << c.type << " from " << c.col << "," << c.row);
        pc98::gotoxy(c.col, c.row);
        pc98::textattr(c.attr_before);
        // Neither 2 nor 0, so the colour checked below must have been set by help_mes. It stays
        // changed after the call, unlike the cursor position.
        pc98::setcolor(5);
        himando::help_mes(c.type);
        EXPECT_EQ(m.text.window().left, 1);
        EXPECT_EQ(m.text.window().top, 1);
        EXPECT_EQ(m.text.window().right, 80);
        EXPECT_EQ(m.text.window().bottom, 25);
        EXPECT_EQ(m.text.cursor_col(), c.col);
        EXPECT_EQ(m.text.cursor_row(), c.row);
        // The attribute ends at 0x0F whatever it was before: a call made with 0x203 does not get
        // 0x203 back.
        EXPECT_EQ(m.text.attr(), 0x0F);
        EXPECT_EQ(m.graphics.colour(), c.colour_after);
    }
}

TEST_F(HelpPanel, ErasingBlackensEverythingUnderTheFrame) {
    // Lines of another drawing cross the frame's left side and its bottom.
    pc98::setcolor(5);
    // This line meets the frame at 430,300 and the next one at 600,386. Drawing the frame
    // overwrites those two pixels, and erasing it in colour 0 leaves gaps in both lines instead of
    // bringing colour 5 back.
    pc98::line(400, 300, 500, 300);
    pc98::line(600, 380, 600, 399);
    himando::help_mes(1);
    himando::help_mes(0);
    EXPECT_EQ(m.graphics.pixel(430, 300), 0);
    EXPECT_EQ(m.graphics.pixel(600, 386), 0);
    EXPECT_EQ(m.graphics.pixel(429, 300), 5);  // off the outline: kept
    EXPECT_EQ(m.graphics.pixel(431, 300), 5);
    EXPECT_EQ(m.graphics.pixel(600, 385), 5);
    EXPECT_EQ(m.graphics.pixel(600, 387), 5);
    for (int x = 430; x <= 638; ++x) {
        EXPECT_EQ(m.graphics.pixel(x, 206), 0);
        EXPECT_EQ(m.graphics.pixel(x, 386), 0);
    }
    // Erasing also has to clear the general help text, not only the frame.
    expect_panel(blank_panel);
}

}  // namespace
