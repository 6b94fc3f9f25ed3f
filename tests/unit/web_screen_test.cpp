// The page's screen (host/web/web_screen.cpp) against a page that records
// what it is told, in place of web/host.js: the rectangles it repaints, and
// what it hears of the cursor it blinks.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "host/web/page.h"
#include "host/web/web_screen.h"
#include "render/frame.h"
#include "render/palette.h"

namespace {

struct CursorTold {
    int col, row;
    std::uint32_t rgb;
    bool shown, restart;
    bool operator==(const CursorTold&) const = default;
};

void PrintTo(const CursorTold& c, std::ostream* os) {
    *os << "(" << c.col << "," << c.row << " #" << std::hex << c.rgb << std::dec << (c.shown ? " shown" : " hidden")
        << (c.restart ? " restart)" : ")");
}

// What the page was told since the last take().
struct Told {
    std::vector<std::vector<int>> paints;  // x, y, width, height of each rectangle, a paint each
    std::vector<CursorTold> cursors;
};

Told& told() {
    static Told t;
    return t;
}

Told take() {
    Told t = told();
    told() = {};
    return t;
}

}  // namespace

// The page, as web_screen.cpp calls it.
namespace host::web::page {
void paint(const int* rects, int count) { told().paints.emplace_back(rects, rects + 4 * count); }
void cursor(int col, int row, std::uint32_t rgb, bool shown, bool restart) {
    told().cursors.push_back({col, row, rgb, shown, restart});
}
void caret(int /*col*/, int /*row*/) {}
}  // namespace host::web::page

namespace {

using Clock = host::Display::Clock;

std::uint32_t rgb_of(int colour) {
    const render::Rgb c = render::text_colour(colour);
    return static_cast<std::uint32_t>(c.r) << 16 | static_cast<std::uint32_t>(c.g) << 8 | c.b;
}

TEST(WebScreen, RepaintsTheCellsThatChangedAndTellsThePageOfTheCursor) {
    take();
    machine::Machine m;
    host::web::WebScreen screen;
    const Clock::time_point t{};
    m.text.set_cursor(30, 4);
    screen.show(m, t);
    Told first = take();
    ASSERT_EQ(first.paints.size(), 1u);
    EXPECT_EQ(first.paints[0], (std::vector<int>{0, 0, 640, 400}));
    const std::uint32_t white = rgb_of(m.text.at(30, 4).attr & machine::attr_bits::colour);
    EXPECT_EQ(white, 0xFFFFFFu);
    EXPECT_EQ(first.cursors, (std::vector<CursorTold>{{30, 4, white, true, true}}));

    // Nothing changed: nothing is sent; the page blinks on by itself.
    screen.show(m, t);
    Told idle = take();
    EXPECT_TRUE(idle.paints.empty());
    EXPECT_TRUE(idle.cursors.empty());
    EXPECT_FALSE(screen.next_change(t).has_value());

    // Two characters written side by side: one rectangle of two cells; the
    // cursor after them moved, so a new blink starts there.
    m.text.set_cursor(10, 2);
    m.text.write_attributed('A');
    m.text.write_attributed('B');
    screen.show(m, t);
    Told wrote = take();
    ASSERT_EQ(wrote.paints.size(), 1u);
    EXPECT_EQ(wrote.paints[0], (std::vector<int>{72, 16, 16, 16}));
    ASSERT_EQ(wrote.cursors.size(), 1u);
    EXPECT_EQ(wrote.cursors[0].col, 12);
    EXPECT_TRUE(wrote.cursors[0].restart);

    // A key that changes nothing still starts a new blink, lit.
    screen.keys_typed(t);
    screen.show(m, t);
    EXPECT_EQ(take().cursors, (std::vector<CursorTold>{{12, 2, white, true, true}}));

    // Under a red cell the block is red, 0xRRGGBB.
    m.text.set_attr(0x04);  // red
    m.text.write_attributed('C');
    m.text.set_cursor(12, 2);
    screen.show(m, t);
    Told red = take();
    ASSERT_EQ(red.cursors.size(), 1u);
    EXPECT_EQ(red.cursors[0].rgb, 0xFF0000u);
    EXPECT_FALSE(red.cursors[0].restart);  // back where it was: no move

    // Hidden: the page hears so once, and a key then tells it nothing.
    m.text.set_cursor_shape(0);
    screen.show(m, t);
    Told hidden = take();
    ASSERT_EQ(hidden.cursors.size(), 1u);
    EXPECT_FALSE(hidden.cursors[0].shown);
    screen.keys_typed(t);
    screen.show(m, t);
    EXPECT_TRUE(take().cursors.empty());

    // Shown again; then the end puts it out for good, whatever the plane says.
    m.text.set_cursor_shape(2);
    screen.show(m, t);
    EXPECT_EQ(take().cursors, (std::vector<CursorTold>{{12, 2, 0xFF0000u, true, false}}));
    screen.show_ended(m);
    Told ended = take();
    ASSERT_EQ(ended.cursors.size(), 1u);
    EXPECT_FALSE(ended.cursors[0].shown);
}

TEST(WebScreen, ThePictureIsTheComposedFrameInRgbaWithoutTheCursor) {
    take();
    machine::Machine m;
    m.graphics.open();
    m.text.set_cursor(1, 1);
    m.text.set_attr(0x02);  // green
    m.text.write_attributed('W');
    m.text.set_cursor(1, 1);  // on the W
    host::web::WebScreen screen;
    screen.show(m, Clock::time_point{});
    render::Frame frame;
    render::compose(m, frame);
    const std::uint8_t* p = screen.picture();
    int mismatched = 0;
    for (int i = 0; i < render::Frame::width * render::Frame::height; ++i)
        mismatched += p[4 * i] != frame.rgb[3 * i] || p[4 * i + 1] != frame.rgb[3 * i + 1] ||
                      p[4 * i + 2] != frame.rgb[3 * i + 2] || p[4 * i + 3] != 0xFF;
    EXPECT_EQ(mismatched, 0);
}

}  // namespace
