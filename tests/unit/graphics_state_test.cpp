// The graphics library's state: opening and closing the plane, what that does
// to the text screen, the result codes and the machine's faults.
#include <algorithm>
#include <string>

#include "machine_harness.h"
#include "platform/console.h"
#include "platform/graphics.h"

namespace {

// Reads the pixels as one unbroken run of width * height bytes, one byte per pixel. The tests also
// call it on a closed plane, so the buffer has to stay readable after closegraph.
bool plane_blank(const machine::GraphicsPlane& g) {
    const std::uint8_t* p = g.pixels();
    return std::all_of(p, p + machine::GraphicsPlane::width * machine::GraphicsPlane::height,
                       [](std::uint8_t v) { return v == 0; });
}

class Graphics : public test::MachineTest {
protected:
    // The tests on Graphics itself need a default constructor; the other one lets derived fixtures
    // choose the machine and the faults.
    Graphics() = default;
    explicit Graphics(const machine::Config& config, const pc98::GraphicsFaults& faults = {})
        : MachineTest(config, faults) {}

    // registerbgidriver, initgraph and graphresult as the check screen calls them.
    int open() {
        // A failed registration returns its negative code at once, and initgraph is not called.
        // Otherwise the result comes from graphresult, which also resets it, so a caller that asks
        // again gets grOk.
        const int registered = pc98::registerbgidriver(pc98::PC98_driver);
        if (registered < 0) return registered;
        int driver = pc98::DETECT;
        int mode = -1;
        pc98::initgraph(&driver, &mode, "");
        return pc98::graphresult();
    }
};

TEST_F(Graphics, InitgraphOpensABlankPlaneAndClearsTheTextScreen) {
    // Text, a visible cursor and the function key row are all put on the screen first; otherwise
    // the checks that they are gone would prove nothing.
    pc98::gotoxy(10, 5);
    pc98::printf("menu text");
    pc98::_setcursortype(pc98::SOLIDCURSOR);
    pc98::pc98fkeyon();
    ASSERT_GE(pc98::registerbgidriver(pc98::PC98_driver), 0);
    int driver = pc98::DETECT;
    // Starts below every valid mode, so the check for 0 or more shows that initgraph wrote a
    // value.
    int mode = -1;
    pc98::initgraph(&driver, &mode, "");
    EXPECT_EQ(pc98::graphresult(), pc98::grOk);
    EXPECT_NE(driver, pc98::DETECT);  // detection filled both in
    EXPECT_GE(mode, 0);

    EXPECT_TRUE(m.graphics.is_open());
    EXPECT_TRUE(plane_blank(m.graphics));
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(row(r), std::string(80, ' ')) << r;
    EXPECT_FALSE(m.text.cursor_visible());
    EXPECT_FALSE(m.text.fkey_row_shown());
}

TEST_F(Graphics, ClosegraphKeepsTheTextAndRestoresCursorAndFunctionKeyRowAsTheyWere) {
    // The cursor and the key row vary independently, so restoring a fixed state, or tying one to
    // the other, would fail at least one row.
    const struct {
        int cursor;
        bool fkey_row;
    } before[] = {
        {pc98::SOLIDCURSOR, false}, {pc98::NOCURSOR, true}, {pc98::NORMALCURSOR, true}, {pc98::NOCURSOR, false}};
    for (const auto& b : before) {
        SCOPED_TRACE("cursor " + std::to_string(b.cursor) + " fkey row " + std::to_string(b.fkey_row));
        pc98::_setcursortype(b.cursor);
        b.fkey_row ? pc98::pc98fkeyon() : pc98::pc98fkeyoff();
        ASSERT_EQ(open(), pc98::grOk);
        // The cursor now differs from the saved one in most rows, so closegraph must bring back
        // what was noted at opening and not just keep the present shape.
        pc98::_setcursortype(pc98::SOLIDCURSOR);  // as the check screen does
        pc98::gotoxy(1, 1);
        pc98::cprintf("kept");
        pc98::closegraph();
        EXPECT_FALSE(m.graphics.is_open());
        EXPECT_EQ(m.text.cursor_shape(), b.cursor);
        EXPECT_EQ(m.text.fkey_row_shown(), b.fkey_row);
        EXPECT_EQ(cells(1, 1, 4), "kept");
    }
}

// By the second open the first has already hidden the cursor and the key row. Saving the state
// again at that point would make closegraph restore the hidden state.
TEST_F(Graphics, OpeningAnOpenPlaneAgainStillRestoresTheStateFromBeforeTheFirst) {
    pc98::_setcursortype(pc98::SOLIDCURSOR);
    pc98::pc98fkeyon();
    ASSERT_EQ(open(), pc98::grOk);
    ASSERT_EQ(open(), pc98::grOk);
    pc98::closegraph();
    EXPECT_EQ(m.text.cursor_shape(), pc98::SOLIDCURSOR);
    EXPECT_TRUE(m.text.fkey_row_shown());
}

TEST_F(Graphics, EveryInitgraphStartsFromAPlaneAllColourZero) {
    ASSERT_EQ(open(), pc98::grOk);
    pc98::setcolor(2);
    EXPECT_EQ(pc98::getcolor(), 2);
    // Draws something first, so that the blank plane after closing is a result and not just the
    // starting state.
    pc98::rectangle(430, 206, 638, 386);
    // This is where the check screen marks 170 cm and 65 kg: 70 * 1.5 + 50 = 155 and 370 - 48.75 =
    // 321.25, cut to 321.
    pc98::circle(155, 321, 2);
    EXPECT_EQ(m.graphics.pixel(430, 206), 2);
    pc98::closegraph();
    EXPECT_TRUE(plane_blank(m.graphics));

    // Drawing while the plane is closed leaves no trace.
    pc98::setcolor(4);
    pc98::line(0, 0, 639, 399);
    EXPECT_TRUE(plane_blank(m.graphics));

    // Opens once more after the attempt to draw on the closed plane, so a line that had been held
    // back would show up here.
    ASSERT_EQ(open(), pc98::grOk);
    EXPECT_TRUE(plane_blank(m.graphics));
}

TEST_F(Graphics, GraphresultResetsOnRead) {
    ASSERT_EQ(open(), pc98::grOk);
    EXPECT_EQ(pc98::graphresult(), pc98::grOk);
    pc98::closegraph();
    EXPECT_EQ(pc98::graphresult(), pc98::grOk);
}

// Each message must be a single line without a line break. A code outside the table, such as -99,
// must still give some text.
TEST_F(Graphics, ErrorMessagesForTheCodesThatCanArise) {
    const struct {
        int code;
        std::string text;
    } cases[] = {
        {-2, "Graphics hardware not detected"},
        {-3, "Device driver file not found (PC98.BGI)"},
        {-4, "Invalid device driver file (PC98.BGI)"},
        {-5, "Not enough memory to load driver"},
        {-10, "Invalid graphics mode for selected driver"},
        {-11, "Graphics error"},
        {-18, "Invalid File Version Number"},
    };
    for (const auto& c : cases) {
        const std::string text = pc98::grapherrormsg(c.code);
        EXPECT_EQ(text, c.text) << c.code;
        EXPECT_EQ(text.find('\n'), std::string::npos);
    }
    EXPECT_FALSE(std::string(pc98::grapherrormsg(-99)).empty());
}

class DriverFault : public Graphics {
protected:
    // The first fault is the code for registering the driver, the second the one for initgraph; 0
    // leaves that step working.
    DriverFault() : Graphics({}, {-4, 0}) {}
};

TEST_F(DriverFault, RegisteringTheDriverGivesTheInjectedCode) {
    EXPECT_EQ(pc98::registerbgidriver(pc98::PC98_driver), -4);
    EXPECT_FALSE(m.graphics.is_open());
}

class InitgraphFault : public Graphics {
protected:
    // Registration succeeds here, so open gets as far as initgraph and returns its code by way of
    // graphresult.
    InitgraphFault() : Graphics({}, {0, -2}) {}
};

TEST_F(InitgraphFault, InitgraphFailsWithTheInjectedCodeAndLeavesTheScreenAlone) {
    // The opposite of what a successful initgraph leaves: a visible cursor and text on the screen.
    // If the failing call cleared or hid anything before giving up, the checks below would notice.
    pc98::_setcursortype(pc98::SOLIDCURSOR);
    pc98::pc98fkeyoff();
    pc98::gotoxy(30, 4);
    pc98::printf("1  menu");
    EXPECT_EQ(open(), -2);
    EXPECT_EQ(pc98::graphresult(), pc98::grOk);  // read once, then reset
    EXPECT_FALSE(m.graphics.is_open());
    EXPECT_EQ(cells(4, 30, 36), "1  menu");
    EXPECT_TRUE(m.text.cursor_visible());
    // The seven characters of "1  menu" start at column 30 and fill 30 to 36, which leaves the
    // cursor at 37.
    EXPECT_EQ(m.text.cursor_col(), 37);  // the error text goes on at the cursor
    EXPECT_EQ(m.text.cursor_row(), 4);
}

class EightColours : public Graphics {
protected:
    EightColours() : Graphics(machine::Config{8}) {}
};

TEST_F(EightColours, AMachineWithoutTheSixteenColourOption) {
    EXPECT_EQ(m.graphics.colours(), 8);
    ASSERT_EQ(open(), pc98::grOk);
    // Colour 14 lies outside the eight this machine shows and appears as 14 mod 8 = 6. The plane
    // must still hold 14, so code that reads pixels back has to compare with the drawn number.
    pc98::setcolor(14);
    pc98::line(10, 10, 20, 10);
    EXPECT_EQ(m.graphics.pixel(15, 10), 14);  // shown as n mod 8, kept as drawn
}

TEST_F(Graphics, TheDefaultMachineHasSixteenColours) { EXPECT_EQ(m.graphics.colours(), 16); }

}  // namespace
