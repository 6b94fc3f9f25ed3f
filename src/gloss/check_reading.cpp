/*
 * Recovers the check screen's state from the text and graphics planes alone, by the positions in
 * layout.h that the program draws with. read_check_screen() gathers it: entry fields are split by
 * the reverse attribute, results are parsed as numbers with the hue of their first cell, and
 * markers are found by their shape. chart_point() and field_value() repeat the program's own
 * conversions, so that what was typed can be matched with what was drawn.
 */
#include "check_reading.h"

#include <cstdint>

#include "check/layout.h"
#include "machine/sjis.h"
#include "platform/console.h"

namespace gloss {

namespace layout = himando::layout;

namespace {

// The character of a single-byte cell, as ASCII; a full-width cell or a
// byte beyond ASCII reads as '?'.
char cell_char(const machine::TextPlane& t, int col, int row) {
    const machine::Cell& cell = t.at(col, row);
    if (cell.kind != machine::CellKind::single) return '?';
    return cell.byte >= 0x20 && cell.byte < 0x7F ? static_cast<char>(cell.byte) : '?';
}

// The low three bits are the colour: the result attributes 0x204, 0x20E and 0x20A give 4, 6 and 2.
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
    for (int c = layout::field_col; c <= layout::field_last_col; ++c) {
        const char ch = cell_char(t, c, row);
        if (t.at(c, row).attr & machine::attr_bits::reverse)
            f.typed += ch;
        else if (ch != ' ')
            f.shown += ch;
    }
    // For a field of blanks find_last_not_of gives npos; npos + 1 is 0, so everything is erased.
    f.typed.erase(f.typed.find_last_not_of(' ') + 1);
    return f;
}

std::optional<Printed> number_at(const machine::TextPlane& t, int col, int row) {
    std::string text;
    // Stops at a blank, so it can pick up an old tail: after a BMI of "196.06", calc() blanks five
    // cells and prints "21.80", which leaves "21.806" here; printed_number() then takes only
    // "21.80".
    for (int c = col; c <= machine::TextPlane::cols && cell_char(t, c, row) != ' '; ++c) text += cell_char(t, c, row);
    return printed_number(text);
}

std::optional<Result> read_result(const machine::TextPlane& t, int row) {
    const std::optional<Printed> index = number_at(t, layout::index_col, row);
    if (!index || !(t.at(layout::index_col, row).attr & machine::attr_bits::reverse)) return std::nullopt;
    return Result{*index, text_hue(t.at(layout::index_col, row).attr),
                  number_at(t, layout::standard_weight_col, row).value_or(Printed{})};
}

// The twelve pixels of a circle of radius 2 around its centre.
static_assert(layout::marker_radius == 2);
constexpr struct {
    int dx, dy;
} ring[] = {{0, -2}, {0, 2}, {-2, 0}, {2, 0}, {-1, -2}, {1, -2}, {-1, 2}, {1, 2}, {-2, -1}, {-2, 1}, {2, -1}, {2, 1}};

// The circles drawn on one chart: every centre whose whole ring is in the
// rating colours, in the colour most of the ring has (a newer circle beside
// an older one takes some of its pixels).
std::vector<Marker> find_markers(const machine::GraphicsPlane& g, int left) {
    std::vector<Marker> found;
    for (int y = layout::chart_top; y <= layout::chart_bottom; ++y) {
        for (int x = left; x <= left + layout::chart_width; ++x) {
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
            // Red leads and only a higher count displaces it, so a ring of 6 red and 6 green
            // pixels counts as red.
            Hue most = Hue::red;
            for (const Hue h : {Hue::yellow, Hue::green})
                if (count[static_cast<int>(h)] > count[static_cast<int>(most)]) most = h;
            found.push_back({x, y, most});
        }
    }
    return found;
}

}  // namespace

std::optional<Printed> printed_number(std::string_view text) {
    std::size_t i = !text.empty() && text[0] == '-' ? 1 : 0;
    const bool negative = i == 1;
    const std::size_t digits = i;
    double whole = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) whole = whole * 10 + (text[i] - '0');
    // The length test comes before text[i] is read: "63.00" has i = 2 and passes with 2 + 3 = 5,
    // while "63.0" is rejected.
    if (i == digits || i + 3 > text.size() || text[i] != '.') return std::nullopt;
    const int tenths = text[i + 1] - '0', hundredths = text[i + 2] - '0';
    if (tenths < 0 || tenths > 9 || hundredths < 0 || hundredths > 9) return std::nullopt;
    // Without from_chars for doubles, which the page's C++ library lacks.
    const double v = whole + (tenths * 10 + hundredths) / 100.0;
    return Printed{std::string(text.substr(0, i + 3)), negative ? -v : v};
}

CheckReading read_check_screen(const machine::Machine& m) {
    CheckReading r;
    r.height = read_field(m.text, layout::item_row(layout::height_item));
    r.weight = read_field(m.text, layout::item_row(layout::weight_item));
    r.broca = read_result(m.text, layout::broca_row);
    r.bmi = read_result(m.text, layout::bmi_row);
    if (m.graphics.is_open()) {
        r.broca_markers = find_markers(m.graphics, layout::broca_chart_left);
        r.bmi_markers = find_markers(m.graphics, layout::bmi_chart_left);
    }
    return r;
}

// The casts cut as to_pixel() does for pointing(), since the gloss looks a marker up by its exact
// pixel: 175 cm and 63 kg on the Broca chart give 162.5 and 322.75, so (162, 322).
ChartPoint chart_point(int height_cm, int weight_kg, int chart_left) {
    return {static_cast<int>(layout::chart_x(height_cm, chart_left)), static_cast<int>(layout::chart_y(weight_kg))};
}

int field_value(const std::string& text) {
    // Only the low 16 bits survive: "175.9" gives 175, "40000" gives -25536 and "65706" gives 170,
    // a value inside the height range.
    const auto bits = static_cast<std::uint16_t>(static_cast<std::uint32_t>(pc98::atol(text.c_str())) & 0xFFFFu);
    return static_cast<std::int16_t>(bits);
}

}  // namespace gloss
