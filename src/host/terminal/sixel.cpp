#include "sixel.h"

#include <array>
#include <cmath>

namespace host::terminal {

int sixel_percent(std::uint8_t level) { return static_cast<int>(std::lround(level * 100.0 / 255.0)); }

namespace {

constexpr int band = 6;

// One colour's sixels along a band, repeats shortened ("!12~"), trailing
// blanks left out.
void add_run(std::string& out, char ch, int count) {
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

std::string sixel_image(int width, int height, const std::uint8_t* pixels, const std::vector<render::Rgb>& palette) {
    // Registers for the colours that occur, in their first order.
    std::array<int, 256> reg;
    reg.fill(-1);
    std::vector<int> colour_of_reg;
    for (std::size_t i = 0; i < static_cast<std::size_t>(width) * height; ++i)
        if (reg[pixels[i]] < 0) {
            reg[pixels[i]] = static_cast<int>(colour_of_reg.size());
            colour_of_reg.push_back(pixels[i]);
        }
    // P2 = 1: pixels not given stay as they were; 1:1 pixels of width x height
    std::string out = "\033P0;1;0q\"1;1;" + std::to_string(width) + ";" + std::to_string(height);
    for (std::size_t r = 0; r < colour_of_reg.size(); ++r) {
        const render::Rgb& c = palette[static_cast<std::size_t>(colour_of_reg[r])];
        out += "#" + std::to_string(r) + ";2;" + std::to_string(sixel_percent(c.r)) + ";" +
               std::to_string(sixel_percent(c.g)) + ";" + std::to_string(sixel_percent(c.b));
    }
    const std::size_t w = static_cast<std::size_t>(width);
    std::vector<std::uint8_t> bits(colour_of_reg.size() * w);
    std::vector<bool> in_band(colour_of_reg.size());
    for (int top = 0; top < height; top += band) {
        std::fill(bits.begin(), bits.end(), 0);
        std::fill(in_band.begin(), in_band.end(), false);
        for (int dy = 0; dy < band && top + dy < height; ++dy) {
            const std::uint8_t* row = pixels + static_cast<std::size_t>(top + dy) * w;
            for (std::size_t x = 0; x < w; ++x) {
                const std::size_t r = static_cast<std::size_t>(reg[row[x]]);
                bits[r * w + x] = static_cast<std::uint8_t>(bits[r * w + x] | 1u << dy);
                in_band[r] = true;
            }
        }
        if (top > 0) out += '-';
        bool first = true;
        for (std::size_t r = 0; r < colour_of_reg.size(); ++r) {
            if (!in_band[r]) continue;
            if (!first) out += '$';
            first = false;
            out += "#" + std::to_string(r);
            add_sixels(out, &bits[r * w], width);
        }
    }
    out += "\033\\";
    return out;
}

}  // namespace host::terminal
