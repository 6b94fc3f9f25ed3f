// The window's gloss strip: its text in the character generator's glyphs,
// where it goes below or beside the picture, and a window that shows it;
// and whether the gloss is shown by default.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gloss/gloss.h"
#include "host/core/gloss_default.h"
#include "host/core/run_program.h"
#include "host/window/gloss_strip.h"
#include "host/window/presenter.h"
#include "host/window/screen.h"
#include "machine/key_pump.h"
#include "render/font.h"

namespace {

using host::window::Strip;

// Reads the strip's lines back: each 8 x 16 cell is the ASCII glyph whose
// lit pixels are exactly the ink pixels there ('#' where none is).
// pixel(x, y) is the colour at the strip's (x, y).
template <typename Pixel>
std::vector<std::string> read_lines(int height, Pixel pixel) {
    std::vector<std::string> lines;
    for (int y0 = Strip::top; y0 + Strip::glyph_height <= height - Strip::bottom; y0 += Strip::glyph_height) {
        std::string line;
        for (int col = 0; col < Strip::width / Strip::glyph_width; ++col) {
            char found = '#';
            for (int ch = 0x20; ch < 0x7F && found == '#'; ++ch) {
                const std::uint8_t* glyph = render::font::half_width(static_cast<std::uint8_t>(ch));
                bool same = true;
                for (int y = 0; y < Strip::glyph_height && same; ++y)
                    for (int x = 0; x < Strip::glyph_width && same; ++x)
                        same = ((glyph[y] & (0x80 >> x)) != 0) ==
                               (pixel(col * Strip::glyph_width + x, y0 + y) == Strip::ink);
                if (same) found = static_cast<char>(ch);
            }
            line += found;
        }
        line.erase(line.find_last_not_of(' ') + 1);
        lines.push_back(line);
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

std::vector<std::string> read_strip(const Strip& s) {
    return read_lines(s.height, [&](int x, int y) {
        const std::uint8_t* p = s.pixel(x, y);
        return render::Rgb{p[0], p[1], p[2]};
    });
}

TEST(WindowGloss, TheStripShowsItsLinesInTheCharacterGeneratorsGlyphs) {
    std::string every;
    for (int ch = 0x20; ch < 0x7F; ++ch) every += static_cast<char>(ch);
    const std::string long_line(90, 'x');
    Strip s;
    draw_strip({"Check screen: \"let's check!\"", every.substr(0, 80), every.substr(80), long_line, "caf\xC3\xA9"},
               Strip::height_for(7), s);
    EXPECT_EQ(s.height, 4 + 7 * 16 + 4);
    EXPECT_TRUE(s.changed);
    EXPECT_EQ(read_strip(s), (std::vector<std::string>{"Check screen: \"let's check!\"", every.substr(0, 80),
                                                       every.substr(80), std::string(80, 'x'), "caf??"}));
    // A dim rule across the top, above the first line.
    for (int x : {0, 320, 639}) {
        const std::uint8_t* p = s.pixel(x, 1);
        EXPECT_EQ((render::Rgb{p[0], p[1], p[2]}), Strip::rule);
    }
    // Lines beyond the strip's height are left out.
    draw_strip({"one", "two", "three"}, Strip::height_for(2), s);
    EXPECT_EQ(read_strip(s), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(Strip::height_for(0), 0);
}

// Where the picture and the strip go in a window (or on a full screen) of
// a size: the picture at the largest whole scale the strip leaves room for,
// the strip then as large as fits, at most as large as the picture.
TEST(WindowGloss, ThePictureKeepsTheLargestScaleTheStripLeavesRoomFor) {
    const int strip = Strip::height_for(gloss::max_lines);
    ASSERT_EQ(strip, 264);
    struct Case {
        int out_w, out_h;
        bool aspect_4_3, beside;
        SDL_Rect picture, strip;
    };
    const Case cases[] = {
        {640, 664, false, false, {0, 0, 640, 400}, {0, 400, 640, 264}},          // just the two at scale 1
        {1920, 1200, false, false, {320, 68, 1280, 800}, {640, 868, 640, 264}},  // scale 2, the strip's 1
        {1920, 1000, false, false, {640, 168, 640, 400}, {640, 568, 640, 264}},  // 800 + 264 does not fit
        {1280, 1488, true, false, {0, 0, 1280, 960}, {0, 960, 1280, 528}},       // both at 2
        {1920, 800, false, true, {0, 0, 1280, 800}, {1280, 0, 640, 264}},        // beside, level with its top
        {2560, 900, false, true, {0, 50, 1280, 800}, {1280, 50, 1280, 528}},     // beside, both at 2
        {500, 400, false, false, {57, 0, 385, 240}, {57, 240, 385, 160}},        // less than 1: shrunk alike
    };
    auto v = [](const SDL_Rect& r) { return std::vector<int>{r.x, r.y, r.w, r.h}; };
    for (const Case& c : cases) {
        const host::window::Placement p = host::window::place(c.out_w, c.out_h, c.aspect_4_3, strip, c.beside);
        EXPECT_EQ(v(p.picture), v(c.picture)) << c.out_w << "x" << c.out_h << (c.beside ? " beside" : "");
        EXPECT_EQ(v(p.strip), v(c.strip)) << c.out_w << "x" << c.out_h << (c.beside ? " beside" : "");
    }
    // Without a strip, fit()'s place.
    const host::window::Placement none = host::window::place(1000, 700, false, 0);
    EXPECT_EQ(v(none.picture), std::vector<int>({180, 150, 640, 400}));
    EXPECT_EQ(none.strip.h, 0);
}

// The strip a window opens with, on desktops of some sizes: the picture
// keeps the scale it has without the strip, and the strip takes the room
// left below or beside it, all its lines at the largest scale they fit, or
// as many as fit.
TEST(WindowGloss, TheStripTakesTheRoomThePictureLeaves) {
    const struct {
        int usable_w, usable_h, picture_scale;
        host::window::StripFit want;
    } cases[] = {
        {1280, 1024, 2, {10, false, 1}},  // 176 pixels below 1280 x 800 (and the title bar's 48)
        {1600, 1200, 2, {16, false, 1}}, {1920, 1080, 2, {16, true, 1}},  // below, only 14
        {2560, 1080, 2, {16, true, 2}},  {2560, 1440, 3, {16, true, 1}}, {1280, 800, 1, {16, false, 1}},
        {640, 480, 1, {1, false, 1}},    {640, 440, 1, {0, false, 0}},  // no room at all
    };
    for (const auto& c : cases) {
        const host::window::StripFit got =
            host::window::fit_strip(c.usable_w, c.usable_h, c.picture_scale, 400, gloss::max_lines);
        EXPECT_EQ(std::vector<int>({static_cast<int>(got.lines), got.beside, got.scale}),
                  std::vector<int>({static_cast<int>(c.want.lines), c.want.beside, c.want.scale}))
            << c.usable_w << "x" << c.usable_h << " at " << c.picture_scale;
        // The picture's own scale is what it would be without the strip.
        EXPECT_EQ(host::window::default_scale(c.usable_w, c.usable_h, 640, 400), c.picture_scale);
    }
}

// The gloss by default: not for a Japanese locale, by the first of LC_ALL,
// LC_MESSAGES and LANG that is set; --gloss and --no-gloss whatever it is.
TEST(WindowGloss, ShownByDefaultUnlessTheLocaleIsJapanese) {
    const struct {
        const char *lc_all, *lc_messages, *lang;
        bool japanese;
    } cases[] = {
        {nullptr, nullptr, nullptr, false},
        {nullptr, nullptr, "ja_JP.UTF-8", true},
        {nullptr, nullptr, "C.UTF-8", false},
        {nullptr, nullptr, "en_GB.UTF-8", false},
        {"", "", "ja_JP.eucJP", true},
        {"C", nullptr, "ja_JP.UTF-8", false},
        {nullptr, "en_US.UTF-8", "ja_JP", false},
        {nullptr, "ja_JP.UTF-8", "en_US.UTF-8", true},
        {"ja", "en_US.UTF-8", "C", true},
        {nullptr, nullptr, "POSIX", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(host::japanese_locale(c.lc_all, c.lc_messages, c.lang), c.japanese)
            << (c.lc_all ? c.lc_all : "-") << " " << (c.lc_messages ? c.lc_messages : "-") << " "
            << (c.lang ? c.lang : "-");

    // From the environment, and overridden by the command line.
    const char* saved = std::getenv("LC_ALL");
    const std::string kept = saved ? saved : "";
    for (const char* lc_all : {"ja_JP.UTF-8", "C.UTF-8"}) {
        ::setenv("LC_ALL", lc_all, 1);
        host::Options o;
        EXPECT_EQ(host::gloss_shown(o), lc_all[0] != 'j') << lc_all;
        o.gloss = true;
        EXPECT_TRUE(host::gloss_shown(o)) << lc_all;
        o.gloss = false;
        EXPECT_FALSE(host::gloss_shown(o)) << lc_all;
    }
    if (saved)
        ::setenv("LC_ALL", kept.c_str(), 1);
    else
        ::unsetenv("LC_ALL");
}

class OffscreenGlossWindow : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
};

render::Rgb surface_pixel(SDL_Surface* s, int x, int y) {
    Uint32 value = 0;
    std::memcpy(&value, static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4, 4);
    Uint8 r = 0, g = 0, b = 0;
    SDL_GetRGB(value, s->format, &r, &g, &b);
    return {r, g, b};
}

// The window at scale 1 with --gloss: the picture is the composed frame,
// the strip below it the gloss of the screen, drawn again as it changes.
TEST_F(OffscreenGlossWindow, TheWindowShowsTheGlossOfEachScreenBelowIt) {
    host::window::ScreenOptions options;
    options.scale = 1;
    options.renderer = host::Renderer::software;
    options.gloss = true;
    host::window::Screen screen(options);
    SDL_Window* window = nullptr;
    for (Uint32 id = 1; !window && id < 16; ++id) window = SDL_GetWindowFromID(id);
    ASSERT_NE(window, nullptr);
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 400 + Strip::height_for(gloss::max_lines));

    for (const char* typed : {"", "1"}) {  // the main menu, then the check screen
        machine::Machine m;
        machine::KeyPump pump;
        pump.type(typed);
        host::run_program(m, pump);
        screen.show(m, std::chrono::steady_clock::now());
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        ASSERT_NE(surface, nullptr) << SDL_GetError();
        ASSERT_EQ(surface->format->BytesPerPixel, 4);
        const std::vector<std::string> lines =
            read_lines(surface->h - 400, [&](int x, int y) { return surface_pixel(surface, x, 400 + y); });
        EXPECT_EQ(lines, gloss::gloss_of(m).lines);
        // The picture above it is the screen's own, the cursor's cell aside.
        const render::Frame& frame = screen.frame();
        int wrong = 0;
        for (int y = 0; y < 400; ++y)
            for (int x = 0; x < 640; ++x) {
                if (x / 8 + 1 == m.text.cursor_col() && y / 16 + 1 == m.text.cursor_row()) continue;
                const std::uint8_t* p = frame.pixel(x, y);
                wrong += surface_pixel(surface, x, y) != render::Rgb{p[0], p[1], p[2]};
            }
        EXPECT_EQ(wrong, 0);
    }
}

}  // namespace
