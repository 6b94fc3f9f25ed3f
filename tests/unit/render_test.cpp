// The composed frame, pixel by pixel: glyphs against Unifont's own bitmaps,
// text over graphics, colours, and the frame the replay writes.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "host/replay/snapshot.h"
#include "machine/machine.h"
#include "machine/sjis.h"
#include "machine_harness.h"
#include "render/font.h"
#include "render/frame.h"
#include "render/palette.h"

namespace {

using render::Frame;
using render::Rgb;

constexpr Rgb black{0, 0, 0};
constexpr Rgb white{255, 255, 255};
constexpr Rgb red{255, 0, 0};
constexpr Rgb green{0, 255, 0};
constexpr Rgb yellow16{255, 255, 136};  // graphics colour 14 with 16 colours: 15/15/8 x 17

// Glyphs as Unifont draws them: width 8 or 16, 16 rows.
struct HexGlyph {
    // Taken from the number of hex digits on the font line, four to a pixel column: 32 digits make
    // 8, 64 make 16.
    int width = 0;
    std::vector<std::uint16_t> rows;  // bit (width - 1) the leftmost pixel
    // Needs y in 0-15 and x in 0 to width - 1; neither is checked, so a caller walking a wider
    // cell must test x first. With width 8, x = 0 shifts by 7 and reads the top bit, x = 7 shifts
    // by 0.
    bool pixel(int x, int y) const { return (rows[y] >> (width - 1 - x)) & 1; }
};

// Parsed on the first call and kept for the whole run. Callers get a reference to the same map, so
// an iterator from one call may be compared with end() from another, as GlyphTest does.
const std::map<char32_t, HexGlyph>& unifont() {
    static const std::map<char32_t, HexGlyph> glyphs = [] {
        std::map<char32_t, HexGlyph> g;
        std::ifstream in(render::font::source_file());
        std::string line;
        while (std::getline(in, line)) {
            // A line without a colon holds no glyph and is passed over.
            const std::size_t colon = line.find(':');
            if (colon == std::string::npos) continue;
            // The digits run from the colon to the line end, and a CR left by getline is cut off
            // too, since it would upset the digit count. With no CR the search gives npos, the
            // count stays huge, and substr stops at the end of the string.
            const std::string hex = line.substr(colon + 1, line.find_first_of("\r\n", colon + 1) - colon - 1);
            HexGlyph glyph;
            glyph.width = static_cast<int>(hex.size()) / 4;
            // Hex digits in one row: 32 / 16 = 2 for a narrow glyph, 64 / 16 = 4 for a wide one,
            // which still fits the 16-bit row.
            const std::size_t digits = hex.size() / 16;
            for (int r = 0; r < 16; ++r)
                glyph.rows.push_back(
                    static_cast<std::uint16_t>(std::stoul(hex.substr(r * digits, digits), nullptr, 16)));
            // The code point before the colon is hexadecimal as well. Should a code point occur
            // twice, the later line wins.
            g[static_cast<char32_t>(std::stoul(line.substr(0, colon), nullptr, 16))] = glyph;
        }
        return g;
    }();
    return glyphs;
}

// x and y are frame pixels counted from 0, unlike the text cells, which count from 1: cell (col,
// row) starts at pixel (8 * (col - 1), 16 * (row - 1)).
Rgb at(const Frame& f, int x, int y) {
    const std::uint8_t* p = f.pixel(x, y);
    return {p[0], p[1], p[2]};
}

// Attributed output of UTF-8 text at a cell.
void put(machine::Machine& m, int col, int row, std::uint16_t attr, const std::string& utf8) {
    // Cells count from 1. The cursor and the attribute stay as this call leaves them, so a test
    // that cares about either must set it afterwards.
    m.text.set_cursor(col, row);
    m.text.set_attr(attr);
    // The machine takes the text byte by byte, so a full-width character arrives as two calls,
    // lead byte then trail byte. The cast keeps bytes from 0x80 up from turning negative where
    // char is signed.
    for (char c : test::sjis(utf8)) m.text.write_attributed(static_cast<std::uint8_t>(c));
}

// Composes into a new Frame on each call, so no pixel of an earlier picture can carry over. This
// is the reference that the snapshot and FrameComposer are held to.
Frame composed(const machine::Machine& m) {
    Frame f;
    render::compose(m, f);
    return f;
}

std::string describe(Rgb c) { return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b); }

// --- glyphs ---------------------------------------------------------------

struct GlyphCase {
    const char* name;
    const char* text;     // one character, UTF-8
    char32_t code_point;  // its Unifont glyph
    int cells;            // 1 half-width, 2 full-width
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in its reports;
// without it the struct would be printed as raw bytes.
void PrintTo(const GlyphCase& c, std::ostream* os) { *os << c.name; }

class GlyphTest : public ::testing::TestWithParam<GlyphCase> {};

// The glyph's pixels in the cell's colour, all other pixels the (black)
// graphics; a glyph narrower than its cells sits in their middle.
TEST_P(GlyphTest, CellShowsUnifontBitmap) {
    const GlyphCase& c = GetParam();
    const auto it = unifont().find(c.code_point);
    // Fatal, because the next line dereferences the iterator.
    ASSERT_NE(it, unifont().end()) << "no Unifont glyph for " << c.name;
    const HexGlyph& glyph = it->second;
    machine::Machine m;
    m.graphics.open();
    const int col = 11, row = 7;
    put(m, col, row, 0x02, c.text);
    const Frame f = composed(m);
    // Column 11, row 7 puts the cell's corner at pixel (80, 96). A cell away from the origin also
    // shows up a mistake in the cell-to-pixel arithmetic.
    const int left = 8 * (col - 1), top = 16 * (row - 1), width = 8 * c.cells;
    // Zero when the glyph fills its cells. An 8-pixel glyph in two cells gets (16 - 8) / 2 = 4,
    // leaving four blank columns on each side.
    const int offset = (width - glyph.width) / 2;
    int lit = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < width; ++x) {
            const int gx = x - offset;
            // The range test must come before pixel(): in a centred glyph gx runs from -4 to 11,
            // and only 0-7 are columns of the bitmap.
            const bool on = gx >= 0 && gx < glyph.width && glyph.pixel(gx, y);
            lit += on;
            ASSERT_EQ(at(f, left + x, top + y), on ? green : black) << c.name << " at " << x << "," << y;
        }
    // A blank bitmap compared with a blank cell would match at each pixel, so something must have
    // been lit.
    EXPECT_GT(lit, 0) << c.name << " drew nothing";
}

// The last argument names each instance after its case. GoogleTest accepts only letters, digits
// and underscores there, and the names must differ.
INSTANTIATE_TEST_SUITE_P(Glyphs, GlyphTest,
                         ::testing::Values(GlyphCase{"letter_A", "A", U'A', 1}, GlyphCase{"backslash", "\\", U'\\', 1},
                                           GlyphCase{"kanji_ji", "字", U'字', 2},
                                           GlyphCase{"katakana_half_a", "ｱ", U'ｱ', 1},
                                           GlyphCase{"plus_minus_centred", "±", U'±', 2},
                                           GlyphCase{"times_centred", "×", U'×', 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// Box-drawing characters are narrow in Unifont; their strokes must still
// meet the next character's so that a frame is one unbroken line.
TEST(FontTest, BoxDrawingLinesJoinAcrossCells) {
    machine::Machine m;
    // Three full-width characters take columns 1-6, which is the 48 pixels scanned below. The
    // graphics plane is not opened here, so the background is black.
    put(m, 1, 1, 0x0F, "━━━");
    const Frame f = composed(m);
    int stroke_rows = 0;
    for (int y = 0; y < 16; ++y) {
        int lit = 0;
        for (int x = 0; x < 48; ++x) lit += at(f, x, y) == white;
        // A row is either part of the stroke and lit all the way across, or empty. A gap at a cell
        // border would give a count in between.
        EXPECT_TRUE(lit == 0 || lit == 48) << "row " << y << " has " << lit << " of 48 pixels";
        stroke_rows += lit == 48;
    }
    // Without this, a frame with no stroke at all would pass the row check; it also fixes the
    // stroke's thickness at two rows.
    EXPECT_EQ(stroke_rows, 2);
}

TEST(FontTest, CodesWithoutGlyphAreBlank) {
    const std::uint8_t none[16] = {};
    // Half-width codes on which nothing is drawn: control codes and bytes that stand for no
    // single-byte character. Each bitmap is 16 bytes, one byte a row.
    for (int b : {0x00, 0x0D, 0x1F, 0x7F, 0x80, 0xA0, 0xFD, 0xFF})
        EXPECT_EQ(std::memcmp(render::font::half_width(static_cast<std::uint8_t>(b)), none, 16), 0) << b;
    // 0x85 0x40 is undefined in CP932, 0xF0 0x40 a user-defined character,
    // 0x81 0x7F not a trail byte.
    const std::pair<int, int> codes[] = {{0x85, 0x40}, {0xF0, 0x40}, {0x81, 0x7F}, {0x81, 0x30}};
    // A full-width glyph comes as two 8-pixel halves of 16 bytes, and both must be blank, or one
    // cell of the pair would show stray pixels.
    for (auto [lead, trail] : codes) {
        const render::font::FullGlyph g =
            render::font::full_width(static_cast<std::uint8_t>(lead), static_cast<std::uint8_t>(trail));
        EXPECT_EQ(std::memcmp(g.left, none, 16), 0) << lead << " " << trail;
        EXPECT_EQ(std::memcmp(g.right, none, 16), 0) << lead << " " << trail;
    }
    // An empty font would pass the blank checks above, so the table must also have a plausible
    // size, strictly between 200,000 and 400,000 bytes.
    EXPECT_GT(render::font::table_bytes(), 200000u);
    EXPECT_LT(render::font::table_bytes(), 400000u);
}

// --- text over graphics ---------------------------------------------------

struct OverLineCase {
    const char* name;
    // The low four bits are the colour number, of which the low three pick the colour shown; 0x200
    // reverses the cell. So 0x20A is reversed colour 10, and 10 & 7 = 2 is green.
    std::uint16_t attr;
    Rgb cell_colour;
    // Must agree with bit 0x200 of attr, since the expected pixels are worked out from this flag
    // and not from the attribute.
    bool reverse;
};

void PrintTo(const OverLineCase& c, std::ostream* os) { *os << c.name; }

class OverLineTest : public ::testing::TestWithParam<OverLineCase> {};

// A yellow line runs through the middle of a cell holding "W". In a normal
// cell the glyph is drawn in the cell's colour and the line shows around it;
// in a reversed cell the cell's colour fills all but the glyph, through
// which the line (and the black plane) shows.
TEST_P(OverLineTest, GlyphAndGraphicsShareTheCell) {
    const OverLineCase& c = GetParam();
    const HexGlyph& glyph = unifont().at(U'W');
    machine::Machine m;
    m.graphics.open();
    m.graphics.set_colour(14);
    // The cell's corner is pixel (232, 144), so the line lies at y = 152, the ninth of the cell's
    // 16 rows.
    const int col = 30, row = 10, left = 8 * (col - 1), top = 16 * (row - 1);
    const int line_y = top + 8;
    m.graphics.line(0, line_y, 639, line_y);
    put(m, col, row, c.attr, "W");
    const Frame f = composed(m);
    int line_shown = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x) {
            const Rgb graphics = top + y == line_y ? yellow16 : black;
            const bool glyph_pixel = glyph.pixel(x, y);
            // The two flags differ when the pixel takes the cell's colour: a glyph pixel in a
            // normal cell, or a background pixel in a reversed one. Where they agree, the graphics
            // show.
            const Rgb want = glyph_pixel != c.reverse ? c.cell_colour : graphics;
            ASSERT_EQ(at(f, left + x, top + y), want) << c.name << " at " << x << "," << y;
            // None of the cell colours in use equals yellow16, so this counts only pixels where
            // the line itself shows.
            line_shown += at(f, left + x, top + y) == yellow16;
        }
    // The line is neither wholly hidden nor wholly shown in the cell.
    EXPECT_GT(line_shown, 0);
    // The line crosses the cell in one row of 8 pixels, so 8 would mean that the glyph covered
    // none of it.
    EXPECT_LT(line_shown, 8);
    // The blank cells either side let the whole line through.
    for (int x : {left - 8, left - 1, left + 8, left + 15}) EXPECT_EQ(at(f, x, line_y), yellow16);
}

INSTANTIATE_TEST_SUITE_P(Cells, OverLineTest,
                         ::testing::Values(OverLineCase{"normal_white", 0x0F, white, false},
                                           OverLineCase{"reverse_red", 0x204, red, true},
                                           OverLineCase{"reverse_green", 0x20A, green, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A full-width character in reverse video is one 16 x 16 glyph cut out of
// two cells of colour.
TEST(TextOverGraphicsTest, ReversedFullWidthCharacterIsCutOutOfBothCells) {
    const HexGlyph& glyph = unifont().at(U'重');
    machine::Machine m;
    m.graphics.open();
    put(m, 5, 3, 0x20E, "重");
    const Frame f = composed(m);
    // Text colour 14 shows as digital colour 6, with no blue. Graphics colour 14 on a 16-colour
    // machine is yellow16, with blue 136, so the two yellows are not interchangeable.
    const Rgb yellow{255, 255, 0};
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(at(f, 32 + x, 32 + y), glyph.pixel(x, y) ? black : yellow) << x << "," << y;
}

TEST(TextOverGraphicsTest, UnderlineAndVerticalLineBelongToTheGlyph) {
    machine::Machine m;
    m.graphics.open();
    // Blanks are written so that the lines alone are lit. Bit 0x400 is the underline, 0x800 the
    // vertical line and 0x200 reverse, so 0x60F is underline and reverse in colour 15.
    put(m, 1, 1, 0x40F, " ");  // underline
    put(m, 2, 1, 0x80F, " ");  // vertical line
    put(m, 3, 1, 0x60F, " ");  // underline, reversed: the bottom row cut out
    const Frame f = composed(m);
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(at(f, x, 15), white);
        // The row above must stay black: the underline is one pixel high, in the last of the
        // cell's 16 rows.
        EXPECT_EQ(at(f, x, 14), black);
        EXPECT_EQ(at(f, 16 + x, 15), black);
        EXPECT_EQ(at(f, 16 + x, 14), white);
    }
    for (int y = 0; y < 16; ++y) {
        // x = 8 is the leftmost pixel column of the second cell. The line fills its full height
        // and is one pixel wide, so x = 9 stays black.
        EXPECT_EQ(at(f, 8, y), white);
        EXPECT_EQ(at(f, 9, y), black);
    }
}

// --- colours --------------------------------------------------------------

// Reversed blanks fill their cells with colour numbers 0-15; 8-15 show as
// the digital colours 0-7.
TEST(ColourTest, TextColoursEightToFifteenShowAsZeroToSeven) {
    // The index is a bit mask: 1 adds blue, 2 green and 4 red, so 6 is red and green, which makes
    // yellow.
    const Rgb digital[8] = {{0, 0, 0},   {0, 0, 255},   {0, 255, 0},   {0, 255, 255},
                            {255, 0, 0}, {255, 0, 255}, {255, 255, 0}, {255, 255, 255}};
    machine::Machine m;
    m.graphics.open();
    // Colour n goes to column 1 + 2n, whose left edge is pixel 16n, with an untouched cell between
    // neighbours. The check below samples x = 16n + 3, inside the reversed cell.
    for (int n = 0; n < 16; ++n) put(m, 1 + 2 * n, 1, static_cast<std::uint16_t>(0x200 | n), " ");
    put(m, 1, 3, 0x0C, "A");  // colour 12: a red glyph
    const Frame f = composed(m);
    for (int n = 0; n < 16; ++n)
        EXPECT_EQ(at(f, 16 * n + 3, 7), digital[n & 7])
            << "colour " << n << " shows " << describe(at(f, 16 * n + 3, 7));
    const HexGlyph& a = unifont().at(U'A');
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x) ASSERT_EQ(at(f, x, 32 + y), a.pixel(x, y) ? red : black);
}

struct GraphicsColourCase {
    int colours;
    int number;
    Rgb shown;
};

TEST(ColourTest, GraphicsColoursOnSixteenAndEightColourMachines) {
    // With 16 colours, 2-5 show at 204 and not at full strength. With 8 colours the number wraps
    // at 8 and shows at full strength: 14 as 6 (yellow), 9 as 1 (blue), 15 as 7 (white).
    const GraphicsColourCase cases[] = {
        {16, 0, {0, 0, 0}},     {16, 2, {0, 204, 0}},  {16, 3, {0, 204, 204}}, {16, 4, {204, 0, 0}},
        {16, 5, {204, 0, 204}}, {16, 14, yellow16},    {16, 15, white},        {8, 0, {0, 0, 0}},
        {8, 2, {0, 255, 0}},    {8, 3, {0, 255, 255}}, {8, 4, {255, 0, 0}},    {8, 5, {255, 0, 255}},
        {8, 14, {255, 255, 0}}, {8, 15, white},        {8, 9, {0, 0, 255}},
    };
    for (const GraphicsColourCase& c : cases) {
        // The number of colours is given when the machine is built, so each case needs a machine
        // of its own.
        machine::Machine m(machine::Config{c.colours});
        m.graphics.open();
        m.graphics.set_colour(c.number);
        m.graphics.line(100, 200, 300, 200);
        const Frame f = composed(m);
        EXPECT_EQ(at(f, 200, 200), c.shown)
            << c.colours << " colours, colour " << c.number << " shows " << describe(at(f, 200, 200));
        // The row below the line stays black, so the colour was drawn as a line one pixel thick
        // there and did not flood the plane.
        EXPECT_EQ(at(f, 200, 201), black);
    }
}

TEST(ColourTest, ClosedPlaneIsBlackUnderTheText) {
    machine::Machine m;
    m.graphics.open();
    m.graphics.set_colour(15);
    m.graphics.rectangle(0, 0, 639, 399);
    // Closing comes after the drawing, so that there is white on the plane to hide. The text cell
    // must still show over the black.
    m.graphics.close();
    put(m, 79, 24, 0x20A, " ");
    const Frame f = composed(m);
    for (int y = 0; y < Frame::height; ++y)
        for (int x = 0; x < Frame::width; ++x) {
            // Column 79, row 24 is x = 8 * 78 = 624 to 631 and y = 16 * 23 = 368 to 383. All other
            // pixels must be black, including those where the rectangle was drawn.
            const Rgb want = x >= 624 && x < 632 && y >= 368 && y < 384 ? green : black;
            ASSERT_EQ(at(f, x, y), want) << x << "," << y;
        }
}

// --- the replay's frame ---------------------------------------------------

std::vector<std::uint8_t> read_rgb_png(const std::string& path, int& width, int& height) {
    png_image image{};
    // libpng's simplified API requires the structure to be zeroed and its version set before the
    // first call.
    image.version = PNG_IMAGE_VERSION;
    std::vector<std::uint8_t> pixels;
    // On a file that can't be opened or is no PNG, the result is empty and width and height keep
    // the caller's values.
    if (!png_image_begin_read_from_file(&image, path.c_str())) return pixels;
    // Read before the next line overwrites it: libpng would convert a palette or alpha image to
    // RGB without complaint, and the file's own format would be lost.
    const bool rgb = image.format == PNG_FORMAT_RGB;
    image.format = PNG_FORMAT_RGB;
    // The size depends on the format, so the buffer can be sized only after RGB has been chosen.
    pixels.resize(PNG_IMAGE_SIZE(image));
    // The read stands first in the condition so that it runs even for a file of the wrong format;
    // it also releases what libpng holds for the image. Such a file then yields no pixels, though
    // its size is still reported.
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) || !rgb) pixels.clear();
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    return pixels;
}

TEST(ReplayFrameTest, SnapshotWritesTheComposedFrame) {
    machine::Machine m;
    m.graphics.open();
    m.graphics.set_colour(3);
    m.graphics.circle(320, 200, 50);
    put(m, 35, 13, 0x204, "肥満度");
    m.text.set_cursor(1, 1);
    // The process id in the name keeps test processes running at the same time out of each other's
    // directory.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("himando_render_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    host::replay::write_snapshot(m, {}, {"screen", false, std::nullopt}, dir.string());
    int width = 0, height = 0;
    const std::vector<std::uint8_t> png = read_rgb_png((dir / "screen.png").string(), width, height);
    // The pixels are in memory by now. Removing the directory before the assertions leaves nothing
    // behind when one of them ends the test early.
    std::filesystem::remove_all(dir);
    ASSERT_EQ(width, Frame::width);
    ASSERT_EQ(height, Frame::height);
    ASSERT_FALSE(png.empty()) << "not an RGB PNG";
    // Compared as a plain bool, so that a mismatch doesn't print both frames byte by byte.
    EXPECT_TRUE(png == composed(m).rgb);
}

}  // namespace

namespace {

// After each change the composer's frame is the full compose; the cells it
// recomposed include every cell whose pixels changed and, where the change is
// known, are exactly those cells.
TEST(FrameComposerTest, RecomposesOnlyChangedCellsAndEqualsAFullCompose) {
    using render::CellSpot;
    // One change to the machine and what the composer must report for it. The steps share one
    // machine and run in order, so each starts from the screen that the earlier ones left.
    struct Step {
        const char* what;
        // A plain function pointer: the lambdas capture nothing and act only on the machine passed
        // in.
        void (*change)(machine::Machine&);
        std::vector<CellSpot> want;
        // Defaults to exact, so a step that gives neither want nor check demands that no cell at
        // all is recomposed.
        enum { exact, all_cells, at_least_the_changed } check = exact;
    };
    const Step steps[] = {
        {"first frame", [](machine::Machine&) {}, {}, Step::all_cells},
        {"nothing changed", [](machine::Machine&) {}, {}},
        {"one letter", [](machine::Machine& m) { put(m, 5, 3, 0x0F, "A"); }, {{5, 3}}},
        {"the same letter again", [](machine::Machine& m) { put(m, 5, 3, 0x0F, "A"); }, {}},
        {"its colour", [](machine::Machine& m) { put(m, 5, 3, 0x04, "A"); }, {{5, 3}}},
        {"the cursor moves", [](machine::Machine& m) { m.text.set_cursor(40, 20); }, {}},
        {"a full-width character", [](machine::Machine& m) { put(m, 10, 4, 0x0F, "肥"); }, {{10, 4}, {11, 4}}},
        {"half of it overwritten", [](machine::Machine& m) { put(m, 11, 4, 0x0F, "x"); }, {{10, 4}, {11, 4}}},
        {"the graphics open", [](machine::Machine& m) { m.graphics.open(); }, {}, Step::all_cells},
        {"one pixel",
         [](machine::Machine& m) {
             m.graphics.set_colour(2);
             // Pixel (17, 33) lies in column 17 / 8 + 1 = 3 and row 33 / 16 + 1 = 3.
             m.graphics.plot(17, 33);
         },
         {{3, 3}}},
        {"a line under text",
         [](machine::Machine& m) {
             put(m, 3, 2, 0x20F, "Z");
             m.graphics.set_colour(5);
             // x 0-23 at y = 20 touches columns 1-3 of row 2. Cell (3, 2) changes both by its
             // letter and by the line, yet is expected only once.
             m.graphics.line(0, 20, 23, 20);
         },
         {{1, 2}, {2, 2}, {3, 2}}},
        {"a circle and a reversed row",
         [](machine::Machine& m) {
             m.graphics.set_colour(14);
             m.graphics.circle(320, 200, 30);
             put(m, 1, 25, 0x605, "under");
         },
         {},
         Step::at_least_the_changed},
        {"the graphics close", [](machine::Machine& m) { m.graphics.close(); }, {}, Step::all_cells},
    };
    machine::Machine m;
    render::FrameComposer composer;
    Frame before = composed(m);
    for (const Step& step : steps) {
        step.change(m);
        // update() must run before frame() is read: it brings the composer's own frame up to date
        // and returns the cells it redrew.
        const std::vector<CellSpot> got = composer.update(m);
        const Frame after = composed(m);
        EXPECT_TRUE(composer.frame().rgb == after.rgb) << step.what << ": differs from a full compose";
        for (int row = 1; row <= machine::TextPlane::rows; ++row)
            for (int col = 1; col <= machine::TextPlane::cols; ++col) {
                bool differs = false;
                for (int y = (row - 1) * 16; y < row * 16; ++y)
                    differs |= std::memcmp(before.pixel((col - 1) * 8, y), after.pixel((col - 1) * 8, y), 24) != 0;
                if (differs) {
                    // This catches cells that were missed. Cells redrawn without need are caught
                    // only by the exact check below.
                    EXPECT_NE(std::find(got.begin(), got.end(), CellSpot{col, row}), got.end())
                        << step.what << ": cell " << col << "," << row << " changed but was not recomposed";
                }
            }
        switch (step.check) {
        // Vectors compare in order, so the composer must also report the cells from left to right,
        // as the steps list them, and without repeats.
        case Step::exact: EXPECT_EQ(got, step.want) << step.what; break;
        case Step::all_cells:
            EXPECT_EQ(got.size(), static_cast<std::size_t>(render::FrameComposer::cells)) << step.what;
            break;
        // The cells of the circle aren't listed one by one. A radius of 30 spans about 8 columns
        // by 5 rows, and the word adds 5 cells, so fewer than 100 is ample yet still rules out a
        // full redraw.
        case Step::at_least_the_changed: EXPECT_LT(got.size(), 100u) << step.what; break;
        }
        // The next step's differences are measured against this step's frame, not against the
        // first one.
        before = after;
    }
}

}  // namespace
