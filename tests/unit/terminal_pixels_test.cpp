// The pixel painters' pieces: where the picture fits, which terminal cells
// a change sends again, the sixel and kitty encodings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/terminal/kitty.h"
#include "host/terminal/pixel_painter.h"
#include "host/terminal/sixel.h"

namespace {

using host::terminal::CellBox;
using host::terminal::fit_picture;
using host::terminal::PixelProtocol;
using host::terminal::PixelSize;

TEST(TerminalPixels, TheLargestWholeScaleThatFits) {
    struct Case {
        PixelProtocol p;
        PixelSize cell;
        int cols, rows;
        int scale, pic_cols, pic_rows;
    };
    const Case cases[] = {
        {PixelProtocol::sixel, {6, 13}, 120, 40, 1, 107, 31},  // xterm's 120x40 in its fixed font
        {PixelProtocol::sixel, {6, 13}, 220, 64, 2, 214, 62},  // 1320x832: 2x
        {PixelProtocol::sixel, {8, 16}, 80, 25, 0, 0, 0},      // 640x400 but the last row must stay free
        {PixelProtocol::kitty, {8, 16}, 80, 25, 1, 80, 25},    // kitty places the image without scrolling
        {PixelProtocol::sixel, {8, 16}, 80, 26, 1, 80, 25},
        {PixelProtocol::kitty, {10, 20}, 200, 60, 3, 192, 60},  // 2000x1200
        {PixelProtocol::kitty, {}, 200, 60, 0, 0, 0},           // no size in pixels
    };
    for (const Case& c : cases) {
        const auto f = fit_picture(c.p, c.cell, c.cols, c.rows);
        EXPECT_EQ(f.scale, c.scale) << c.cols << "x" << c.rows;
        EXPECT_EQ(f.cols, c.pic_cols) << c.cols << "x" << c.rows;
        EXPECT_EQ(f.rows, c.pic_rows) << c.cols << "x" << c.rows;
    }
}

TEST(TerminalPixels, AChangedCellSendsTheTerminalCellsItTouchesNeighboursJoined) {
    const PixelSize cell{6, 13};
    const auto fit = fit_picture(PixelProtocol::sixel, cell, 220, 64);  // 2x
    // cell (1,1) at 2x is pixels 0-15 x 0-31: terminal cells 0-2 x 0-2
    EXPECT_EQ(host::terminal::boxes_to_send({{1, 1}}, 2, cell, fit), (std::vector<CellBox>{{0, 0, 3, 3}}));
    // a digit typed after another: cells (13,4) and (14,4) are one box
    EXPECT_EQ(host::terminal::boxes_to_send({{13, 4}, {14, 4}}, 2, cell, fit), (std::vector<CellBox>{{32, 7, 38, 10}}));
    // apart, two
    EXPECT_EQ(host::terminal::boxes_to_send({{1, 1}, {10, 1}}, 2, cell, fit).size(), 2u);
    // the last cell stays inside the picture
    const auto last = host::terminal::boxes_to_send({{80, 25}}, 2, cell, fit);
    ASSERT_EQ(last.size(), 1u);
    EXPECT_EQ(last[0].right, fit.cols);
    EXPECT_EQ(last[0].bottom, fit.rows);
}

// The pixels a sixel image gives, decoded: index of the register at each
// pixel, -1 where none is set.
std::vector<int> decode_sixel(const std::string& s, int width, int height, std::vector<std::string>& colours) {
    std::vector<int> px(static_cast<std::size_t>(width) * height, -1);
    std::size_t i = s.find('q') + 1;
    int x = 0, top = 0, reg = 0;
    while (i < s.size() && s[i] != '\033') {
        const char c = s[i];
        if (c == '"') {
            while (i + 1 < s.size() && (std::isdigit(s[i + 1]) || s[i + 1] == ';')) ++i;
        } else if (c == '#') {
            std::size_t j = i + 1;
            reg = std::stoi(s.substr(j));
            while (j < s.size() && std::isdigit(s[j])) ++j;
            if (s[j] == ';') {
                const std::size_t end = s.find_first_not_of("0123456789;", j);
                colours.push_back(s.substr(j + 1, end - j - 1));
                j = end;
            }
            i = j;
            continue;
        } else if (c == '$') {
            x = 0;
        } else if (c == '-') {
            x = 0;
            top += 6;
        } else {
            int count = 1;
            char ch = c;
            if (c == '!') {
                std::size_t j = i + 1;
                count = std::stoi(s.substr(j));
                while (std::isdigit(s[j])) ++j;
                ch = s[j];
                i = j;
            }
            for (int k = 0; k < count; ++k, ++x)
                for (int b = 0; b < 6; ++b)
                    if ((ch - 0x3F) >> b & 1) px[static_cast<std::size_t>(top + b) * width + x] = reg;
        }
        ++i;
    }
    return px;
}

TEST(TerminalPixels, ASixelImageHoldsEveryPixelInItsColour) {
    // 9 x 8 pixels (two bands, the second cut short), three colours, a run
    const std::vector<render::Rgb> palette = {{0, 0, 0}, {255, 255, 136}, {0, 204, 204}, {119, 119, 119}};
    std::vector<std::uint8_t> px(9 * 8, 0);
    for (int x = 0; x < 9; ++x) px[static_cast<std::size_t>(2 * 9 + x)] = 1;  // row 2 yellow
    px[7 * 9 + 8] = 2;                                                        // the last pixel cyan
    const std::string s = host::terminal::sixel_image(9, 8, px.data(), palette);
    EXPECT_EQ(s.substr(0, 8), "\033P0;1;0q");
    EXPECT_NE(s.find("\"1;1;9;8"), std::string::npos);
    EXPECT_EQ(s.substr(s.size() - 2), "\033\\");
    std::vector<std::string> colours;
    const std::vector<int> got = decode_sixel(s, 9, 8, colours);
    // registers in the order the colours first appear: black, yellow, cyan;
    // the grey that does not occur is not defined
    EXPECT_EQ(colours, (std::vector<std::string>{"2;0;0;0", "2;100;100;53", "2;0;80;80"}));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 9; ++x)
            EXPECT_EQ(got[static_cast<std::size_t>(y * 9 + x)], px[static_cast<std::size_t>(y * 9 + x)])
                << x << "," << y;
    EXPECT_NE(s.find("!9"), std::string::npos) << "a run of nine sent as a repeat";
}

TEST(TerminalPixels, SixelPercentagesAreTheNearest) {
    EXPECT_EQ(host::terminal::sixel_percent(0), 0);
    EXPECT_EQ(host::terminal::sixel_percent(204), 80);
    EXPECT_EQ(host::terminal::sixel_percent(255), 100);
    EXPECT_EQ(host::terminal::sixel_percent(119), 47);
    EXPECT_EQ(host::terminal::sixel_percent(136), 53);
}

TEST(TerminalPixels, KittyCommandsAskForNoReplyAndComeInChunks) {
    namespace kitty = host::terminal::kitty;
    EXPECT_EQ(kitty::base64(reinterpret_cast<const std::uint8_t*>("Man"), 3), "TWFu");
    EXPECT_EQ(kitty::base64(reinterpret_cast<const std::uint8_t*>("Ma"), 2), "TWE=");
    EXPECT_EQ(kitty::base64(reinterpret_cast<const std::uint8_t*>("M"), 1), "TQ==");
    // a file of 12 KB: several chunks
    std::vector<std::uint8_t> png(12000);
    unsigned v = 1;
    for (std::uint8_t& b : png) b = static_cast<std::uint8_t>((v = v * 1103515245 + 12345) >> 16);
    for (const std::string& s : {kitty::transmit(7, png), kitty::replace(7, 8, 16, png)}) {
        std::size_t chunks = 0, at = 0;
        while ((at = s.find("\033_G", at)) != std::string::npos) {
            const std::size_t end = s.find("\033\\", at);
            const std::string c = s.substr(at, end - at);
            EXPECT_NE(c.find("q=2"), std::string::npos) << "a chunk without q=2 would be answered";
            EXPECT_LE(c.size() - c.find(';') - 1, 4096u);
            ++chunks;
            at = end;
        }
        EXPECT_GT(chunks, 1u);
        EXPECT_NE(s.find("m=0;"), std::string::npos);
    }
    EXPECT_EQ(kitty::remove(7), "\033_Ga=d,d=I,q=2,i=7\033\\");
}

}  // namespace
