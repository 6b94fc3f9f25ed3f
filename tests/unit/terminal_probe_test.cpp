// What the start reads out of the terminal's replies, and the painter it
// chooses from them.
#include <gtest/gtest.h>

#include <string>

#include "host/terminal/probe.h"

namespace {

using host::TtyGraphics;
using host::terminal::choose_painter;
using host::terminal::PainterKind;
using host::terminal::PixelSize;
using host::terminal::Replies;
using host::terminal::ReplyReader;
using host::terminal::TerminalFacts;

// Three replies end to end: 1024 colour registers, a largest sixel image of 1000 by 832 (width
// first), then the device attributes, class 63 with 4, sixel, among them.
constexpr const char* vt340 = "\033[?1;0;1024S\033[?2;0;1000;832S\033[?63;1;2;4;6;9;15;16;22;28c";

TEST(TerminalProbe, RepliesAreReadAndKeysTypedMeanwhileKeptInOrder) {
    ReplyReader r;
    // split anywhere, keys (an arrow, a digit, Alt+x) among the replies
    const std::string bytes =
        std::string("1\033[A\033_Gi=31;OK\033\\") + "\033x" + "\033[4;832;1320t\033[6;13;6t" + vt340;
    // Three bytes at a time cuts through the middle of sequences, so the reader has to carry a
    // half-read one from one feed() to the next; substr() shortens the last piece if need be.
    for (std::size_t i = 0; i < bytes.size(); i += 3) r.feed(std::string_view(bytes).substr(i, 3));
    r.finish();
    EXPECT_TRUE(r.complete());
    const Replies& got = r.replies();
    EXPECT_TRUE(got.kitty);
    EXPECT_EQ(got.colour_registers, 1024);
    EXPECT_EQ(got.largest_sixel, (PixelSize{1000, 832}));
    // The reports ending in t give height before width: 4;832;1320 is a window 1320 wide and 832
    // high, and 6;13;6 a cell 6 wide and 13 high.
    EXPECT_EQ(got.window, (PixelSize{1320, 832}));
    EXPECT_EQ(got.cell, (PixelSize{6, 13}));
    EXPECT_TRUE(got.has_attribute(4));
    EXPECT_FALSE(got.has_attribute(63)) << "the first number is the terminal's class, not an attribute";
    // The arrow and Alt+x begin with ESC just as the replies do, so what follows the ESC has to
    // tell them apart.
    EXPECT_EQ(r.typed(), "1\033[A\033x");
}

TEST(TerminalProbe, RefusalsAndErrorsAreNoKeysAndSayNothing) {
    ReplyReader r;
    // xterm without sixel refuses XTSMGRAPHICS; kitty's query answered with an error
    r.feed("\033[?1;3S\033[?2;3S\033_Gi=31;ENOTSUPPORTED\033\\\033[?64;1;2;6;22c");
    r.finish();
    // A refusal is still a reply: it is taken out of the input, though it leaves the fields at
    // their unknown values.
    EXPECT_EQ(r.typed(), "");
    EXPECT_FALSE(r.replies().kitty);
    EXPECT_EQ(r.replies().colour_registers, 0);
    EXPECT_FALSE(r.replies().largest_sixel.known());
    EXPECT_FALSE(r.replies().has_attribute(4));
}

TEST(TerminalProbe, ASequenceLeftUnfinishedAtTheBoundIsTyped) {
    ReplyReader r;
    r.feed("\033[?63;4");
    // Without its final c the sequence could still become a reply; finish() stops waiting and
    // hands the held bytes back as typed, so no input is lost.
    r.finish();
    EXPECT_FALSE(r.complete());
    EXPECT_EQ(r.typed(), "\033[?63;4");
}

// Returns a copy, as the reader is gone when the function ends.
Replies read(const std::string& bytes) {
    ReplyReader r;
    r.feed(bytes);
    r.finish();
    return r.replies();
}

TEST(TerminalProbe, ThePainterChosen) {
    // The pixel size belongs to the whole window: 1320 / 220 columns and 832 / 64 rows make a cell
    // of 6 x 13.
    const TerminalFacts xterm{false, 220, 64, {1320, 832}};
    const TerminalFacts no_pixels{false, 80, 24, {}};
    const TerminalFacts tmux{true, 220, 64, {1320, 832}};
    struct Case {
        const char* what;
        TtyGraphics asked;
        std::string replies;
        TerminalFacts facts;
        PainterKind want;
        bool graphics;
        bool said;
    };
    // The last two fields are whether graphics are drawn at all and whether a note is expected.
    // Sixel needs attribute 4 and enough registers: a reported 8 is too few, but no report, as
    // from tmux, does not count against it. A note comes when sixel is offered but no cell size is
    // known, and when sixel is insisted on without attribute 4.
    const Case cases[] = {
        {"plain xterm", TtyGraphics::automatic, "\033[?1;3S\033[?64;1;2;6;22c", xterm, PainterKind::cells, true, false},
        {"xterm as a VT340", TtyGraphics::automatic, vt340, xterm, PainterKind::sixel, true, false},
        {"kitty", TtyGraphics::automatic, "\033_Gi=31;OK\033\\\033[?62;c", xterm, PainterKind::kitty, true, false},
        {"kitty's reply inside tmux", TtyGraphics::automatic, "\033_Gi=31;OK\033\\\033[?1;2c", tmux, PainterKind::cells,
         true, false},
        {"tmux built with sixel", TtyGraphics::automatic, "\033[?1;2;4c", tmux, PainterKind::sixel, true, false},
        {"sixel with 8 registers", TtyGraphics::automatic, "\033[?1;0;8S\033[?63;4c", xterm, PainterKind::cells, true,
         false},
        {"no answer", TtyGraphics::automatic, "", xterm, PainterKind::cells, true, false},
        {"sixel, no size in pixels", TtyGraphics::automatic, vt340, no_pixels, PainterKind::cells, true, true},
        {"sixel, the cell's size said", TtyGraphics::automatic, std::string("\033[6;16;8t") + vt340, no_pixels,
         PainterKind::sixel, true, false},
        {"sixel insisted on", TtyGraphics::sixel, "\033[?64;1;2;6;22c", xterm, PainterKind::sixel, true, true},
        {"kitty insisted on, and found", TtyGraphics::kitty, "\033_Gi=31;OK\033\\\033[?62;c", xterm, PainterKind::kitty,
         true, false},
        {"braille", TtyGraphics::braille, vt340, xterm, PainterKind::cells, true, false},
        {"none", TtyGraphics::none, vt340, xterm, PainterKind::cells, false, false},
    };
    for (const Case& c : cases) {
        const auto got = choose_painter(c.asked, read(c.replies), c.facts);
        EXPECT_EQ(got.kind, c.want) << c.what;
        EXPECT_EQ(got.graphics, c.graphics) << c.what;
        EXPECT_EQ(!got.note.empty(), c.said) << c.what << ": " << got.note;
        // A pixel painter cannot place its picture without a cell size. The kitty cases get no
        // size report, so theirs has to come from the window's size in the facts.
        if (got.kind != PainterKind::cells) {
            EXPECT_TRUE(got.cell.known()) << c.what;
        }
    }
}

TEST(TerminalProbe, WhereTheKittyQueryIsLeftOut) {
    using host::terminal::inside_multiplexer;
    using host::terminal::kitty_query_safe;
    // Any one sign is enough: a terminal name starting with tmux or screen, or a session value of
    // the kind tmux or screen sets, even when the name is plain xterm.
    EXPECT_TRUE(inside_multiplexer("tmux-256color", nullptr, nullptr));
    EXPECT_TRUE(inside_multiplexer("screen.xterm-256color", nullptr, nullptr));
    EXPECT_TRUE(inside_multiplexer("xterm-256color", "/tmp/tmux-0/default,1,0", nullptr));
    EXPECT_TRUE(inside_multiplexer("xterm-256color", nullptr, "1234.pts-0.host"));
    EXPECT_FALSE(inside_multiplexer("xterm-256color", "", nullptr));
    EXPECT_FALSE(kitty_query_safe("linux", false));
    // The second argument says whether a multiplexer is in between; it rules the query out
    // whatever the terminal's name, while the linux console is ruled out by name alone.
    EXPECT_FALSE(kitty_query_safe("xterm-256color", true));
    EXPECT_TRUE(kitty_query_safe("xterm-kitty", false));
}

}  // namespace
