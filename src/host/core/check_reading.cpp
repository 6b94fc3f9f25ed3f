#include "check_reading.h"

#include <cstdint>

#include "machine/sjis.h"
#include "platform/console.h"

namespace host::gloss {

namespace {

constexpr int field_first_col = 13, field_last_col = 21;
constexpr int height_row = 4, weight_row = 6;
constexpr int broca_row = 5, bmi_row = 9;
constexpr int index_col = 46, standard_weight_col = 65;

// The charts' frames: 100-200 cm across, 0-200 kg up.
constexpr int chart_left = 50, chart_top = 220, chart_bottom = 370, chart_width = 150;
constexpr int bmi_offset = 200;  // the BMI chart's x, from the Broca chart's

// The character of a single-byte cell, as ASCII; a full-width cell or a
// byte beyond ASCII reads as '?'.
char cell_char(const machine::TextPlane& t, int col, int row) {
    const machine::Cell& cell = t.at(col, row);
    if (cell.kind != machine::CellKind::single) return '?';
    return cell.byte >= 0x20 && cell.byte < 0x7F ? static_cast<char>(cell.byte) : '?';
}

Hue text_hue(std::uint16_t attr) {
    switch (attr & 7) {
    case 2: return Hue::green;
    case 4: return Hue::red;
    case 6: return Hue::yellow;
    default: return Hue::other;
    }
}

// Graphics colours 2, 4 and 14 (on 8 colours 14 shows as 6): the hue alone.
Hue graphics_hue(std::uint8_t colour) { return colour == 0 ? Hue::other : text_hue(colour); }

Field read_field(const machine::TextPlane& t, int row) {
    Field f;
    for (int c = field_first_col; c <= field_last_col; ++c) {
        const char ch = cell_char(t, c, row);
        if (t.at(c, row).attr & machine::attr_bits::reverse)
            f.typed += ch;
        else if (ch != ' ')
            f.shown += ch;
    }
    f.typed.erase(f.typed.find_last_not_of(' ') + 1);
    return f;
}

// A number as "%4.2f" prints it, at the start of text: a sign, digits, a
// point and two decimals. What follows it (the tail of a longer value
// printed before, which the program does not clear) is no part of it.
std::string printed_number(const std::string& text) {
    std::size_t i = text[0] == '-' ? 1 : 0;
    const std::size_t digits = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    if (i == digits || i + 3 > text.size() || text[i] != '.') return {};
    if (text[i + 1] < '0' || text[i + 1] > '9' || text[i + 2] < '0' || text[i + 2] > '9') return {};
    return text.substr(0, i + 3);
}

std::string number_at(const machine::TextPlane& t, int col, int row) {
    std::string text;
    for (int c = col; c <= machine::TextPlane::cols && cell_char(t, c, row) != ' '; ++c) text += cell_char(t, c, row);
    return text.empty() ? text : printed_number(text);
}

std::optional<Result> read_result(const machine::TextPlane& t, int row) {
    Result r{number_at(t, index_col, row), text_hue(t.at(index_col, row).attr), number_at(t, standard_weight_col, row)};
    if (r.index.empty() || !(t.at(index_col, row).attr & machine::attr_bits::reverse)) return std::nullopt;
    return r;
}

// The twelve pixels of a circle of radius 2 around its centre.
constexpr struct {
    int dx, dy;
} ring[] = {{0, -2}, {0, 2}, {-2, 0}, {2, 0}, {-1, -2}, {1, -2}, {-1, 2}, {1, 2}, {-2, -1}, {-2, 1}, {2, -1}, {2, 1}};

// The circles drawn on one chart: every centre whose whole ring is in the
// rating colours, in the colour most of the ring has (a newer circle beside
// an older one takes some of its pixels).
std::vector<Marker> find_markers(const machine::GraphicsPlane& g, int left) {
    std::vector<Marker> found;
    for (int y = chart_top; y <= chart_bottom; ++y) {
        for (int x = left; x <= left + chart_width; ++x) {
            int count[4] = {};
            bool whole = true;
            for (const auto& p : ring) {
                const Hue h = graphics_hue(g.pixel(x + p.dx, y + p.dy));
                if (h == Hue::other) {
                    whole = false;
                    break;
                }
                ++count[static_cast<int>(h)];
            }
            if (!whole) continue;
            Hue most = Hue::red;
            for (const Hue h : {Hue::yellow, Hue::green})
                if (count[static_cast<int>(h)] > count[static_cast<int>(most)]) most = h;
            found.push_back({x, y, most});
        }
    }
    return found;
}

}  // namespace

CheckReading read_check_screen(const machine::Machine& m) {
    CheckReading r;
    r.height = read_field(m.text, height_row);
    r.weight = read_field(m.text, weight_row);
    r.broca = read_result(m.text, broca_row);
    r.bmi = read_result(m.text, bmi_row);
    if (m.graphics.is_open()) {
        r.broca_markers = find_markers(m.graphics, chart_left);
        r.bmi_markers = find_markers(m.graphics, chart_left + bmi_offset);
    }
    return r;
}

ChartPoint chart_point(int height_cm, int weight_kg) {
    // (h - 100) x 1.5 + 50 and 370 - w x 0.75, the fraction dropped.
    return {chart_left + 3 * (height_cm - 100) / 2, chart_bottom - (3 * weight_kg + 3) / 4};
}

int field_value(const std::string& text) {
    const auto bits = static_cast<std::uint16_t>(static_cast<std::uint32_t>(pc98::atol(text.c_str())) & 0xFFFFu);
    return static_cast<std::int16_t>(bits);
}

}  // namespace host::gloss
