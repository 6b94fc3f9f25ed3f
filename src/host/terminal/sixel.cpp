/*
 * Turns a rectangle of palette indexes into one sixel string, and counts the colours such a
 * rectangle holds. sixel_image walks the picture in bands from the top; for a band of several
 * colours it collects one mask per colour and column, then writes the colours one over another
 * through add_sixels and add_run. Registers are handed out across the whole image, so a colour
 * defined in one band is only chosen in later ones.
 */
#include "sixel.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace host::terminal {

int sixel_percent(std::uint8_t level) { return static_cast<int>(std::lround(level * 100.0 / 255.0)); }

namespace {

constexpr int band = 6;

// One colour's sixels along a band, repeats shortened ("!12~"), trailing
// blanks left out.
void add_run(std::string& out, char ch, int count) {
    // A repeat costs at least three characters, so it pays only from four on: "!4~" against
    // "~~~~", while three stay "~~~".
    if (count > 3) {
        out += '!';
        out += std::to_string(count);
        out += ch;
    } else {
        out.append(static_cast<std::size_t>(count), ch);
    }
}

void add_sixels(std::string& out, const std::uint8_t* bits, int width) {
    int last = width - 1;
    while (last >= 0 && bits[last] == 0) --last;
    int x = 0;
    while (x <= last) {
        int run = 1;
        while (x + run <= last && bits[x + run] == bits[x]) ++run;
        add_run(out, static_cast<char>(0x3F + bits[x]), run);
        x += run;
    }
}

}  // namespace

int colours_used(int width, int height, const std::uint8_t* pixels) {
    std::array<bool, 256> used{};
    int n = 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(width) * height; ++i)
        if (!used[pixels[i]]) {
            used[pixels[i]] = true;
            ++n;
        }
    return n;
}

// Every pixel must be below palette.size(), since it indexes the palette and the band's masks
// unchecked.
std::string sixel_image(int width, int height, const std::uint8_t* pixels, const std::vector<render::Rgb>& palette) {
    const std::size_t w = static_cast<std::size_t>(width);
    // P2 = 1: pixels not given stay as they were; 1:1 pixels of width x height
    std::string out = "\033P0;1;0q\"1;1;" + std::to_string(width) + ";" + std::to_string(height);
    // Each colour defined where it is first used, its register the next.
    std::array<int, 256> reg;
    reg.fill(-1);
    int registers = 0;
    auto select = [&](std::uint8_t c) {
        if (reg[c] >= 0) {
            out += "#" + std::to_string(reg[c]);
            return;
        }
        reg[c] = registers++;
        const render::Rgb& rgb = palette[c];
        // defined, then chosen (a definition alone does not choose it in xterm)
        const std::string n = "#" + std::to_string(reg[c]);
        out += n + ";2;" + std::to_string(sixel_percent(rgb.r)) + ";" + std::to_string(sixel_percent(rgb.g)) + ";" +
               std::to_string(sixel_percent(rgb.b)) + n;
    };
    std::vector<std::uint8_t> bits(palette.size() * w);
    std::vector<char> in_band(palette.size());
    for (int top = 0; top < height; top += band) {
        if (top > 0) out += '-';
        const int rows = std::min(band, height - top);
        const std::uint8_t* first = pixels + static_cast<std::size_t>(top) * w;
        const std::uint8_t* end = first + static_cast<std::size_t>(rows) * w;
        // A band of one colour (most of a dark screen): one run.
        if (std::find_if(first, end, [&](std::uint8_t p) { return p != *first; }) == end) {
            select(*first);
            // All rows set: six give 0x3F + 63, '~'; the last band of a 400-line picture has 400 -
            // 396 = 4 rows and gives 0x3F + 15, 'N'.
            add_run(out, static_cast<char>(0x3F + (1 << rows) - 1), width);
            continue;
        }
        // Masks are only or-ed into below, so those of an earlier band must go first.
        std::fill(bits.begin(), bits.end(), 0);
        std::fill(in_band.begin(), in_band.end(), 0);
        for (int dy = 0; dy < rows; ++dy) {
            const std::uint8_t* row = first + static_cast<std::size_t>(dy) * w;
            const auto bit = static_cast<std::uint8_t>(1u << dy);
            for (std::size_t x = 0; x < w; ++x) {
                bits[row[x] * w + x] |= bit;
                in_band[row[x]] = 1;
            }
        }
        bool first_colour = true;
        for (std::size_t c = 0; c < palette.size(); ++c) {
            if (!in_band[c]) continue;
            // '$' goes back to the band's left edge, so the next colour fills its own pixels in
            // the same six rows; '-' above moves down a band.
            if (!first_colour) out += '$';
            first_colour = false;
            select(static_cast<std::uint8_t>(c));
            add_sixels(out, &bits[c * w], width);
        }
    }
    out += "\033\\";
    return out;
}

}  // namespace host::terminal
