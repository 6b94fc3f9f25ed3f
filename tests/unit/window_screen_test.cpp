// The window's picture: scaling, letterboxing, the cursor, screenshots.
#include <gtest/gtest.h>

#include <SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>

#include "host/core/cursor_blink.h"
#include "host/core/failure.h"
#include "host/window/screen.h"
#include "host/window/screenshot.h"
#include "render/cursor.h"
#include "render/palette.h"

namespace {

using host::window::fit;

// The scale is the smaller of the width and height ratios, rounded down to a whole number, with
// the rest split evenly on both sides. For 1000 x 700 the ratios are 1.56 and 1.75, so the scale
// is 1 and the offsets are (1000 - 640) / 2 = 180 and (700 - 400) / 2 = 150. Below 1 the ratio is
// used as it is: 640 x 100 gives 100 / 400 = 0.25, a picture of 160 x 100 at x = 240.
TEST(WindowScreen, ThePictureTakesTheLargestWholeScaleThatFitsCentred) {
    struct Case {
        // lh is the height of the unscaled picture, 400 or 480 rows; its width is 640 in each
        // case.
        int out_w, out_h, lh;
        SDL_Rect want;
    };
    const Case cases[] = {
        {640, 400, 400, {0, 0, 640, 400}},        {1280, 800, 400, {0, 0, 1280, 800}},
        {1000, 700, 400, {180, 150, 640, 400}},                                         // scale 1, black all around
        {1920, 1080, 400, {320, 140, 1280, 800}},                                       // full HD: 2, not 2.7
        {2560, 1440, 480, {320, 0, 1920, 1440}},                                        // 4:3 at 3
        {640, 480, 480, {0, 0, 640, 480}},        {320, 400, 400, {0, 100, 320, 200}},  // smaller than 1: in proportion
        {640, 100, 400, {240, 0, 160, 100}},
    };
    for (const Case& c : cases) {
        const SDL_Rect r = fit(c.out_w, c.out_h, 640, c.lh);
        // SDL_Rect is a C struct without operator==, so the fields are compared as vectors, which
        // gtest can also print when they differ.
        EXPECT_EQ(std::vector<int>({r.x, r.y, r.w, r.h}), std::vector<int>({c.want.x, c.want.y, c.want.w, c.want.h}))
            << c.out_w << "x" << c.out_h;
    }
}

// On 1920 x 1040 the width allows 3 but 1040 / 400 = 2.6 allows only 2. 1280 x 800 would hold
// scale 2 exactly, yet 1 is expected because a picture that fills the height leaves no rows for
// the title bar. 800 x 300 would round down to 0 and is raised to 1.
TEST(WindowScreen, TheDefaultScaleIsTheLargestThatFitsTheDesktop) {
    EXPECT_EQ(host::window::default_scale(1920, 1040, 640, 400), 2);
    EXPECT_EQ(host::window::default_scale(3840, 2120, 640, 400), 5);
    EXPECT_EQ(host::window::default_scale(1920, 1040, 640, 480), 2);
    EXPECT_EQ(host::window::default_scale(1280, 800, 640, 400), 1);  // the title bar needs room too
    EXPECT_EQ(host::window::default_scale(800, 300, 640, 400), 1);   // never below 1
}

// An asked scale of 0 stands for the default and does not count as reduced. Nor does 1 on 800 x
// 300: the 400 rows do not fit, but there is no smaller scale to fall back to.
TEST(WindowScreen, AnAskedScaleIsKeptWhenItFitsAndReducedWhenItDoesNot) {
    struct Case {
        int asked, usable_w, usable_h, lh, want;
        bool reduced;
    };
    const Case cases[] = {
        {0, 1920, 1040, 400, 2, false}, {3, 1920, 1040, 400, 2, true},   // 1920 x 1200 is too tall
        {2, 1920, 1040, 400, 2, false}, {16, 1600, 1200, 400, 2, true},  // the e2e test's X screen
        {1, 800, 300, 400, 1, false},   {16, 3840, 2120, 480, 4, true},  // 4:3 at 4 is 1920 wide, 2 rows less
        {5, 3840, 2160, 400, 5, false},
    };
    for (const Case& c : cases) {
        // Starts as the opposite of the expected value, so a call that never writes its output
        // argument fails the check below.
        bool reduced = !c.reduced;
        EXPECT_EQ(host::window::window_scale(c.asked, c.usable_w, c.usable_h, 640, c.lh, reduced), c.want)
            << c.asked << " on " << c.usable_w << "x" << c.usable_h;
        EXPECT_EQ(reduced, c.reduced) << c.asked << " on " << c.usable_w << "x" << c.usable_h;
    }
}

// The beep's flash covers the margin and never the picture; with no margin it
// is a thin frame at the window's edge. The rectangles never overlap.
TEST(WindowScreen, TheFlashTakesTheMarginOrAFrameAtTheEdge) {
    struct Case {
        int out_w, out_h;
        SDL_Rect picture;
        bool over_picture;  // no margin: the frame lies over the picture's edge
    };
    const Case cases[] = {
        {1000, 700, {180, 150, 640, 400}, false},  // all around
        {1920, 800, {320, 0, 1280, 800}, false},   // left and right only
        {1280, 900, {0, 50, 1280, 800}, false},    // above and below only
        {1280, 800, {0, 0, 1280, 800}, true},      // exact fit
    };
    for (const Case& c : cases) {
        const std::vector<SDL_Rect> rects = host::window::flash_rects(c.out_w, c.out_h, c.picture);
        ASSERT_FALSE(rects.empty()) << c.out_w << "x" << c.out_h;
        // One counter for each output pixel, row by row, so that overlaps show as 2 or more and
        // gaps as 0. The cast makes the product a std::size_t rather than an int.
        std::vector<int> covered(static_cast<std::size_t>(c.out_w) * c.out_h, 0);
        for (const SDL_Rect& r : rects)
            for (int y = r.y; y < r.y + r.h; ++y)
                for (int x = r.x; x < r.x + r.w; ++x) ++covered[static_cast<std::size_t>(y) * c.out_w + x];
        long on_picture = 0, margin_left = 0, twice = 0;
        for (int y = 0; y < c.out_h; ++y)
            for (int x = 0; x < c.out_w; ++x) {
                const int n = covered[static_cast<std::size_t>(y) * c.out_w + x];
                const bool inside = x >= c.picture.x && x < c.picture.x + c.picture.w && y >= c.picture.y &&
                                    y < c.picture.y + c.picture.h;
                if (n > 1) ++twice;
                if (inside && n) ++on_picture;
                if (!inside && !n) ++margin_left;
            }
        EXPECT_EQ(twice, 0) << c.out_w << "x" << c.out_h;
        EXPECT_EQ(margin_left, 0) << c.out_w << "x" << c.out_h << ": margin not flashed";
        if (c.over_picture) {
            // Only the outer few pixels, all the way round.
            EXPECT_GT(on_picture, 0);
            // The area of a frame 8 pixels thick with its corners counted twice. For 1280 x 800
            // the limit is 33280; a frame of 8 pixels covers 33024 and passes, one of 9 covers
            // 37116 and fails.
            EXPECT_LT(on_picture, 2L * 8 * (c.out_w + c.out_h));
            // Three corners must be covered and the middle pixel must not, which tells a frame
            // from a patch of the same area.
            EXPECT_TRUE(covered[0] && covered[c.out_w - 1] && covered[covered.size() - 1]);
            EXPECT_FALSE(covered[static_cast<std::size_t>(c.out_h / 2) * c.out_w + c.out_w / 2]);
        } else {
            EXPECT_EQ(on_picture, 0) << c.out_w << "x" << c.out_h << ": the flash covers the PC-98 screen";
        }
    }
}

TEST(WindowScreen, TheCursorIsItsCellInTheCellsTextColour) {
    machine::TextPlane text;
    text.set_attr(0x0204);  // reverse red
    text.set_cursor(3, 2);
    text.write_attributed('A');
    // Set again so that the cursor is on the cell just written, wherever the write left it.
    text.set_cursor(3, 2);
    render::Frame frame;
    render::draw_cursor(text, frame);
    const render::Rgb red = render::text_colour(4);
    int lit = 0;
    for (int y = 0; y < render::Frame::height; ++y)
        for (int x = 0; x < render::Frame::width; ++x) {
            const std::uint8_t* p = frame.pixel(x, y);
            // Cursor positions count from 1 and a cell is 8 x 16 pixels: column 3 starts at x = (3
            // - 1) * 8 = 16, row 2 at y = (2 - 1) * 16 = 16.
            const bool in_cell = x >= 16 && x < 24 && y >= 16 && y < 32;
            if (in_cell) {
                EXPECT_EQ((render::Rgb{p[0], p[1], p[2]}), red) << x << "," << y;
                ++lit;
            } else if (p[0] || p[1] || p[2]) {
                ADD_FAILURE() << "pixel lit outside the cursor cell at " << x << "," << y;
            }
        }
    EXPECT_EQ(lit, 8 * 16);
}

TEST(CursorBlink, TheCursorBlinksEveryHalfSecondFromItsLastMoveOrKey) {
    using namespace std::chrono;
    using host::CursorBlink;
    // All times are passed in, so the test never sleeps and each phase boundary is hit exactly.
    const steady_clock::time_point t0 = steady_clock::time_point() + hours(1);
    EXPECT_TRUE(CursorBlink::lit(t0, t0));
    EXPECT_TRUE(CursorBlink::lit(t0, t0 + milliseconds(499)));
    EXPECT_FALSE(CursorBlink::lit(t0, t0 + milliseconds(500)));
    EXPECT_TRUE(CursorBlink::lit(t0, t0 + milliseconds(1000)));

    machine::TextPlane text;
    text.set_cursor_shape(1);
    CursorBlink blink(t0);
    // The first look at the text does not count as a move: the next change is still 500 ms after
    // t0, not after this call.
    EXPECT_TRUE(blink.follow(text, t0 + milliseconds(200)));
    EXPECT_EQ(blink.next_change(t0 + milliseconds(200)), t0 + milliseconds(500));
    EXPECT_FALSE(blink.follow(text, t0 + milliseconds(740)));
    EXPECT_EQ(blink.next_change(t0 + milliseconds(740)), t0 + milliseconds(1000));
    // Moved while dark: lit at once, a new blink from there.
    text.set_cursor(5, 6);
    // Counted from t0, 800 ms lies in the dark half from 500 to 1000. The move makes 800 the new
    // start, so the cursor is lit until 1300.
    EXPECT_TRUE(blink.follow(text, t0 + milliseconds(800)));
    EXPECT_EQ(blink.next_change(t0 + milliseconds(800)), t0 + milliseconds(1300));
    // A key typed: the same.
    EXPECT_FALSE(blink.follow(text, t0 + milliseconds(1400)));
    // A key need not change the text plane, so follow() cannot notice it and restart() has to be
    // called. 1400 is 600 ms after the last start, hence dark just before; 1450 is 50 ms after the
    // new one.
    blink.restart(t0 + milliseconds(1400));
    EXPECT_TRUE(blink.follow(text, t0 + milliseconds(1450)));
    // Hidden: never lit, and nothing to wake for.
    text.set_cursor_shape(0);
    EXPECT_FALSE(blink.follow(text, t0 + milliseconds(1450)));
    EXPECT_EQ(blink.next_change(t0 + milliseconds(1450)), std::nullopt);
}

TEST(WindowScreen, ScreenshotsAreNamedByTheTimeAndNeverOverwrite) {
    // mkdtemp writes the directory's name over the X's, so this has to be a writable array and not
    // a pointer to a literal.
    char tmpl[] = "/tmp/himando-shots-XXXXXX";
    const std::string dir = mkdtemp(tmpl);
    // The expected name is in UTC; without this it would depend on the time zone of the host.
    // tzset() makes the C library take up the new value.
    setenv("TZ", "UTC", 1);
    tzset();
    const std::time_t t = 1700000000;  // 2023-11-14 22:13:20 UTC
    EXPECT_EQ(host::window::screenshot_name(t), "himando-20231114-221320.png");
    { std::ofstream(dir + "/himando-20231114-221320.png") << "mine"; }
    render::Frame frame;
    const std::string second = host::window::save_screenshot(frame, dir, t);
    EXPECT_EQ(second, dir + "/himando-20231114-221320-2.png");
    const std::string third = host::window::save_screenshot(frame, dir, t);
    EXPECT_EQ(third, dir + "/himando-20231114-221320-3.png");
    std::ifstream first(dir + "/himando-20231114-221320.png");
    std::string content;
    first >> content;
    EXPECT_EQ(content, "mine");
    // A PNG of the frame.
    std::ifstream png(second, std::ios::binary);
    char magic[8] = {};
    png.read(magic, 8);
    // A PNG signature has one non-ASCII byte before the letters, hence the offset of 1.
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
    // Unwritable directory: a failure naming it, no file.
    try {
        host::window::save_screenshot(frame, dir + "/missing", t);
        ADD_FAILURE() << "a screenshot into a missing directory was saved";
    } catch (const host::Failure& f) {
        EXPECT_NE(f.message.find("missing"), std::string::npos) << f.message;
    }
    // rmdir removes only an empty directory, so the three pictures go first.
    for (const char* n :
         {"himando-20231114-221320.png", "himando-20231114-221320-2.png", "himando-20231114-221320-3.png"})
        ::unlink((dir + "/" + n).c_str());
    ::rmdir(dir.c_str());
}

}  // namespace

namespace {

// A GPU path whose textures cannot be made again after the device lost them.
class LosesItsTextures : public host::window::Presenter {
public:
    void present(const render::Frame&, const host::window::Strip&, const std::vector<SDL_Rect>&, bool, bool) override {}
    void output_size(int& w, int& h) override { w = 640, h = 400; }
    // The message thrown here is the text expected in brackets in the line on stderr.
    void device_reset() override { throw host::Failure{"out of video memory"}; }
};

// SDL's offscreen video: windows and their surfaces without a display.
class OffscreenWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL chooses its video driver while it initialises, so the hint must come first.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
};

TEST_F(OffscreenWindow, AGpuThatCannotTakeThePictureAgainSaysSoAndTheWindowDrawsInSoftware) {
    host::window::Screen screen({1, false, false, host::Renderer::software});
    // Replaces the presenter after construction, so the failure path runs without a real GPU.
    // invalidate(true) leads to device_reset(), and the Failure must end in a message and a change
    // of renderer, not leave the screen.
    screen.use_presenter(std::make_unique<LosesItsTextures>());
    testing::internal::CaptureStderr();
    screen.invalidate(true);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said,
              "himando: the GPU renderer cannot take the picture again (out of video memory); drawing in software\n");

    // The window's own surface shows the screen from then on.
    machine::Machine m;
    m.text.set_attr(0x0204);  // reverse red
    m.text.set_cursor(1, 1);
    // A space in reverse has no strokes, so its whole cell is the text colour and any pixel inside
    // it will do for the check.
    m.text.write_attributed(' ');
    screen.show(m, std::chrono::steady_clock::now());
    SDL_Window* window = SDL_GetWindowFromID(1);
    // The window is found by its SDL ID, which need not be 1 if the process has opened windows
    // before.
    for (Uint32 id = 2; !window && id < 16; ++id) window = SDL_GetWindowFromID(id);
    ASSERT_NE(window, nullptr);
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    ASSERT_NE(surface, nullptr) << SDL_GetError();
    ASSERT_EQ(surface->format->BytesPerPixel, 4);
    Uint32 pixel = 0;
    // pitch is the length of a row in bytes and may exceed width * 4. memcpy reads the pixel
    // without casting the byte pointer to Uint32.
    std::memcpy(&pixel, static_cast<const Uint8*>(surface->pixels) + 3 * surface->pitch + 3 * 4, 4);  // (3, 3)
    Uint8 r = 0, g = 0, b = 0;
    // Unpacks by the surface's own format, so the check does not depend on its channel order.
    SDL_GetRGB(pixel, surface->format, &r, &g, &b);
    EXPECT_EQ((render::Rgb{r, g, b}), render::text_colour(4));
}

// Whether each picture presented shows the flash.
class RecordsFlashes : public host::window::Presenter {
public:
    explicit RecordsFlashes(std::vector<bool>& flashes) : flashes_(flashes) {}
    void present(const render::Frame&, const host::window::Strip&, const std::vector<SDL_Rect>&, bool,
                 bool flash) override {
        flashes_.push_back(flash);
    }
    void output_size(int& w, int& h) override { w = 800, h = 500; }

private:
    std::vector<bool>& flashes_;
};

// A beep's flash is seen for 150 ms from the first picture that shows it,
// however late the program's thread comes to show it (a busy machine), and
// a beep during a flash lengthens it.
TEST_F(OffscreenWindow, EveryBeepIsAFlashSeenForItsLengthFromItsFirstPicture) {
    using ms = std::chrono::milliseconds;
    struct Case {
        const char* what;
        std::vector<int> beeps_at;                // ms, each before the show at the same time
        std::vector<std::pair<int, bool>> shows;  // ms, and whether that picture flashes
    };
    const Case cases[] = {
        {"shown at once", {0}, {{0, true}, {149, true}, {150, false}}},
        {"shown 400 ms late", {0}, {{400, true}, {549, true}, {550, false}}},
        {"shown 5 s late", {0}, {{5000, true}, {5150, false}}},
        {"a second beep during the flash", {0, 100}, {{0, true}, {100, true}, {249, true}, {250, false}}},
    };
    for (const Case& c : cases) {
        host::window::Screen screen({1, false, false, host::Renderer::software});
        std::vector<bool> flashes;
        screen.use_presenter(std::make_unique<RecordsFlashes>(flashes));
        const machine::Machine m;
        const auto t0 = std::chrono::steady_clock::now();
        // The picture before the beep, and how the cursor's blink left it.
        screen.show(m, t0 - ms(1000));
        std::size_t beep = 0;
        for (const auto& [at, flashing] : c.shows) {
            for (; beep < c.beeps_at.size() && c.beeps_at[beep] <= at; ++beep) {
                screen.flash();
                EXPECT_LE(screen.next_change(t0 + ms(c.beeps_at[beep])), t0 + ms(c.beeps_at[beep])) << c.what;
            }
            // The picture on screen is the last one presented.
            screen.show(m, t0 + ms(at));
            ASSERT_FALSE(flashes.empty()) << c.what;
            EXPECT_EQ(flashes.back(), flashing) << c.what << ": the picture at " << at << " ms";
        }
    }
}

}  // namespace
