// The window's gloss strip: its text in the character generator's glyphs,
// where it goes below the picture, and a window that shows it.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <string>
#include <vector>

#include "gloss/gloss.h"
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

TEST(WindowGloss, TheStripGoesBelowThePictureAtTheSameScale) {
    const int strip = Strip::height_for(gloss::max_lines);
    struct Case {
        int out_w, out_h;
        bool aspect_4_3;
        SDL_Rect picture, below;
    };
    const Case cases[] = {
        {640, 400 + strip, false, {0, 0, 640, 400}, {0, 400, 640, strip}},
        {1920, 1200, false, {320, 80, 1280, 800}, {320, 880, 1280, 2 * strip}},  // 2: the block centred
        {1920, 1000, false, {640, 240, 640, 400}, {640, 640, 640, strip}},       // 1040 does not fit: 1
        {1280, 960 + 2 * strip, true, {0, 0, 1280, 960}, {0, 960, 1280, 2 * strip}},
    };
    for (const Case& c : cases) {
        const host::window::Placement p = host::window::place(c.out_w, c.out_h, c.aspect_4_3, strip);
        auto v = [](const SDL_Rect& r) { return std::vector<int>{r.x, r.y, r.w, r.h}; };
        EXPECT_EQ(v(p.picture), v(c.picture)) << c.out_w << "x" << c.out_h;
        EXPECT_EQ(v(p.strip), v(c.below)) << c.out_w << "x" << c.out_h;
    }
    // Without a strip, fit()'s place.
    const host::window::Placement none = host::window::place(1000, 700, false, 0);
    EXPECT_EQ(std::vector<int>({none.picture.x, none.picture.y, none.picture.w, none.picture.h}),
              std::vector<int>({180, 150, 640, 400}));
    EXPECT_EQ(none.strip.h, 0);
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
