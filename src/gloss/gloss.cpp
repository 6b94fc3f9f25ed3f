#include "gloss.h"

#include <cmath>
#include <optional>
#include <set>
#include <string_view>
#include <utility>

#include "check/layout.h"
#include "check_reading.h"
#include "machine/sjis.h"

namespace gloss {

namespace {

using machine::TextPlane;
namespace layout = himando::layout;

// How far the BMI chart's points lie to the right of the Broca chart's.
constexpr int bmi_offset = layout::bmi_chart_left - layout::broca_chart_left;

// The fields' ranges, in the whole numbers a field's text stands for.
constexpr int height_min = static_cast<int>(layout::height_min);  // not included
constexpr int height_max = static_cast<int>(layout::height_max);
constexpr int weight_min = static_cast<int>(layout::weight_min);
constexpr int weight_max = static_cast<int>(layout::weight_max);

using Lines = std::vector<std::string>;

void add(Lines& lines, const Lines& more) { lines.insert(lines.end(), more.begin(), more.end()); }

// The characters of a row that start in columns first..last, as UTF-8.
std::string raw_cells(const TextPlane& t, int row, int first = 1, int last = TextPlane::cols) {
    std::string s;
    for (const machine::RowChar& ch : machine::decode_row(t, row))
        if (ch.col >= first && ch.col <= last) s += machine::utf8_encode(ch.cp);
    return s;
}

std::string trimmed(std::string s) {
    s.erase(s.find_last_not_of(' ') + 1);
    s.erase(0, s.find_first_not_of(' '));
    return s;
}

// The same, blanks at both ends trimmed.
std::string cells(const TextPlane& t, int row, int first = 1, int last = TextPlane::cols) {
    return trimmed(raw_cells(t, row, first, last));
}

bool has(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

// The item of a numbered list the cursor is on (item k on row 2k + 2, in the
// main menu as on the check screen).
int item_at(const TextPlane& t) { return (t.cursor_row() - 2) / 2; }

// --- the check screen's values ---

const char* colour_name(Hue h) {
    switch (h) {
    case Hue::red: return "red";
    case Hue::yellow: return "yellow";
    case Hue::green: return "green";
    case Hue::other: break;
    }
    return "another colour";
}

// The colour's meaning, from the panel's legend; which side of normal
// (heavy or light) the printed value stands on, against the method's middle.
std::string rating_words(Hue h, double value, double middle) {
    const char* side = value > middle ? "heavy" : "light";
    switch (h) {
    case Hue::green: return "very nice!";
    case Hue::yellow: return std::string("a little ") + side;
    case Hue::red: return std::string("too ") + side;
    case Hue::other: break;
    }
    return "not a rating colour";
}

std::string result_line(const char* method, const char* index_name, const char* unit, const Result& r, double middle) {
    return std::string(method) + ": " + index_name + r.index.text + unit + " (" + colour_name(r.hue) + ": " +
           rating_words(r.hue, r.index.value, middle) + "), standard weight " + r.standard_weight.text + " kg.";
}

bool plain_number(const std::string& text) { return !text.empty() && std::to_string(field_value(text)) == text; }

// A field's value as the screen shows it: "170 cm", or the text and what
// the program reads it as ("175.9" is 175 cm).
std::string value_text(const std::string& text, const char* unit) {
    if (plain_number(text)) return text + " " + unit;
    return "\"" + text + "\" (read as " + std::to_string(field_value(text)) + " " + unit + ")";
}

std::string given(const Field& f, const char* unit) {
    return f.shown.empty() ? std::string("not given yet") : value_text(f.shown, unit);
}

std::string values_line(const CheckReading& r) {
    if (r.height.shown.empty() && r.weight.shown.empty()) return "Height and weight not given yet.";
    return "Height " + given(r.height, "cm") + ", weight " + given(r.weight, "kg") + ".";
}

// The height and weight the results shown were worked out for: the Broca
// standard weight is (h - 100) x 0.9, the BMI w / (h / 100)^2, and both
// are whole numbers.
std::optional<std::pair<int, int>> evaluated(const CheckReading& r) {
    if (!r.broca || !r.bmi) return std::nullopt;
    const long h = std::lround(100.0 + r.broca->standard_weight.value / 0.9);
    const double metres = static_cast<double>(h) / 100.0;
    const long w = std::lround(r.bmi->index.value * metres * metres);
    if (h <= height_min || h > height_max || w <= weight_min || w > weight_max) return std::nullopt;
    return std::pair<int, int>{static_cast<int>(h), static_cast<int>(w)};
}

std::string pair_text(std::pair<int, int> hw) {
    return std::to_string(hw.first) + " cm, " + std::to_string(hw.second) + " kg";
}

// The markers, one pair an evaluation (the same place on both charts): the
// pair of the results shown is "yours"; the others came from earlier
// evaluations.
std::string markers_line(const CheckReading& r) {
    std::set<std::pair<int, int>> places;  // (y, x on the Broca chart)
    for (const Marker& m : r.broca_markers) places.insert({m.y, m.x});
    for (const Marker& m : r.bmi_markers) places.insert({m.y, m.x - bmi_offset});
    if (places.empty()) return {};
    auto hue_at = [](const std::vector<Marker>& ms, int x, int y) {
        for (const Marker& m : ms)
            if (m.x == x && m.y == y) return colour_name(m.hue);
        return "none";
    };
    auto colours = [&](int x, int y) {
        return std::string("Broca ") + hue_at(r.broca_markers, x, y) + ", BMI " +
               hue_at(r.bmi_markers, x + bmi_offset, y);
    };

    if (const auto hw = evaluated(r)) {
        const ChartPoint p = chart_point(hw->first, hw->second, layout::broca_chart_left);
        if (places.count({p.y, p.x})) {
            const std::string at = " at " + pair_text(*hw) + ": " + colours(p.x, p.y);
            if (places.size() == 1) return "Your marker on each chart" + at + ".";
            const std::string earlier = "; " + std::to_string(places.size() - 1) + " earlier.";
            const std::string line = "Your marker on each chart" + at + earlier;
            return line.size() <= max_columns ? line : "Your markers" + at + earlier;
        }
    }
    // Results that cannot be read back (none here, as the program prints them).
    return std::to_string(places.size()) + (places.size() == 1 ? " marker" : " markers") + " on each chart.";
}

// Each method's result, and where it is marked.
Lines result_lines(const CheckReading& r) {
    Lines lines;
    if (r.broca) lines.push_back(result_line("Broca", "index ", " %", *r.broca, 0.0));
    if (r.bmi) lines.push_back(result_line("BMI", "", "", *r.bmi, 22.0));
    if (const std::string m = markers_line(r); !m.empty()) lines.push_back(m);
    return lines;
}

// What the rest of the check screen says, whatever is being done on it:
// the two methods' headings, index labels and limits (rows 3-5 and 7-9),
// the standard weight's label, and the charts.
const Lines& screen_texts() {
    static const Lines texts = {
        "Broca (modified method): index = % over (+) or under (-) the standard weight.",
        "  normal within +-10 %, too heavy at +20 % or more, too light at -20 % or less.",
        "BMI (Body Mass Index): index = weight in kg / (height in m) squared.",
        "  normal 20 to 24, too heavy at 26.5 or more, too light at 19.0 or less.",
        "Standard weight: the ideal weight for that height, by each method.",
        "Charts (Broca left, BMI right): weight 0-200 kg over height 100-200 cm.",
    };
    return texts;
}

// The help panel while an item is chosen. Its first line is the original
// program's own word.
const Lines& general_panel() {
    static const Lines texts = {
        "Panel, headed \"vaved\" (so in the original; \"saved\", perhaps):",
        "  RETURN or NUMBER starts an entry; after height and weight, RETURN evaluates.",
        "  colours: red too heavy/light, yellow a little heavy/light, green \"very nice!\"",
    };
    return texts;
}

// The help panel while a value is typed: the same for the weight as for the
// height, whose name alone it gives.
const Lines& input_panel() {
    static const Lines texts = {
        "Panel, headed \"height entry\" (for the weight too):",
        "  up to 9 characters, the point included, in cm, range 100 to 200; BS corrects;",
        "  then for the weight: up to 9 characters, in kg; BS corrects.",
    };
    return texts;
}

// --- the screens ---

// "A weight of 0 rates nothing": said while the weight field shows 0, the
// results (if any) still those of the weight before.
std::optional<std::string> zero_weight(const CheckReading& r) {
    if (r.weight.shown.empty() || field_value(r.weight.shown) != 0) return std::nullopt;
    const std::string said = "A weight of 0 rates nothing";
    if (const auto hw = evaluated(r)) return said + ": the results are still those of " + pair_text(*hw) + ".";
    return said + ".";
}

Gloss check_choosing(const machine::Machine& m) {
    static const char* const items[] = {"height", "weight", "leave"};
    const int item = item_at(m.text);
    const CheckReading r = read_check_screen(m);
    Gloss g{Screen::check, {}};
    if (const auto zero = zero_weight(r)) g.lines.push_back(*zero);
    add(g.lines, result_lines(r));
    g.lines.push_back(
        "Check screen: \"Obesity check, Muniro-kun: let's check!\"" +
        (item >= 1 && item <= 3 ? " On item " + std::to_string(item) + ": " + items[item - 1] + "." : std::string()));
    // Where the marker line gives them, the values are said there.
    const auto hw = evaluated(r);
    const bool values_said =
        hw && r.height.shown == std::to_string(hw->first) && r.weight.shown == std::to_string(hw->second);
    if (!values_said) g.lines.push_back(values_line(r));
    g.lines.push_back("Keys: Up/Down move, RETURN or 1-3 chooses: 1 height, 2 weight, 3 leave.");
    add(g.lines, screen_texts());
    add(g.lines, general_panel());
    return g;
}

// The value the field shows, refused: typing has not begun, and what the
// field shows is outside the range (as the program reads it).
std::optional<std::string> refused(const Field& f, bool weight) {
    if (!f.typed.empty() || f.shown.empty()) return std::nullopt;
    const int v = field_value(f.shown);
    const bool outside = weight ? v < weight_min || v > weight_max : v <= height_min || v > height_max;
    if (!outside) return std::nullopt;
    const std::string what = value_text(f.shown, weight ? "kg" : "cm");
    const std::string again = ": refused; type the " + std::string(weight ? "weight" : "height") + " again.";
    if (weight) return what + " is outside 0 to 200" + again;
    if (v == height_min) return what + " is not over 100" + again;
    return what + " is outside 100 to 200" + again;
}

Gloss check_entry(const machine::Machine& m) {
    const bool weight = m.text.cursor_row() == layout::item_row(layout::weight_item);
    const CheckReading r = read_check_screen(m);
    const Field& f = weight ? r.weight : r.height;
    Gloss g{weight ? Screen::weight_entry : Screen::height_entry, {}};
    if (const auto no = refused(f, weight)) g.lines.push_back(*no);
    add(g.lines, result_lines(r));
    g.lines.push_back(weight ? "Check screen: typing the weight in whole kg, 0 to 200 (0 rates nothing)."
                             : "Check screen: typing the height in whole cm, over 100 and up to 200.");
    std::string typed = "Typed so far: " + (f.typed.empty() ? std::string("nothing") : f.typed);
    if (!f.shown.empty())
        typed += f.typed.empty() ? "; the field shows the last value, " + f.shown + ", until you type."
                                 : "; the \"" + f.shown + "\" after it is left from before, gone at RETURN.";
    else
        typed += ".";
    const std::string other =
        weight ? "Height " + given(r.height, "cm") + "." : "Weight " + given(r.weight, "kg") + ".";
    if (typed.size() + 1 + other.size() <= max_columns) {
        g.lines.push_back(typed + " " + other);
    } else {
        g.lines.push_back(typed);
        g.lines.push_back(other);
    }
    g.lines.push_back("Keys: type the value (up to 9 characters); BS corrects; RETURN takes it.");
    add(g.lines, screen_texts());
    add(g.lines, input_panel());
    return g;
}

// "Graphics error: MESSAGE" from its row on, as far as the halt prompt's
// row (a long message runs on into the next row).
std::optional<Gloss> startup_failure(const TextPlane& t) {
    for (int halt = 1; halt <= TextPlane::rows; ++halt) {
        if (cells(t, halt, 1, 22) != "Press any key to halt:") continue;
        for (int row = halt - 1; row >= 1; --row) {
            const std::string text = raw_cells(t, row);
            const std::size_t at = text.find("Graphics error:");
            if (at == std::string::npos) continue;
            std::string message = text.substr(at);
            for (int r = row + 1; r < halt; ++r) message += raw_cells(t, r);
            message = trimmed(message);
            const std::string before = "The screen says \"", after = "\".";
            if (before.size() + message.size() + after.size() > max_columns) {
                message.resize(max_columns - before.size() - after.size() - 3);
                message += "...";
            }
            std::string said = before;
            said += message;
            said += after;
            return Gloss{Screen::startup_failure,
                         {"Start-up failure: the check screen's graphics could not be opened.", said,
                          "Keys: any key ends the program (\"Press any key to halt:\"), exit status 1."}};
        }
    }
    return std::nullopt;
}

// Keeps what is not printable ASCII out, and each line within the width.
void keep_to_limits(Gloss& g) {
    for (std::string& line : g.lines) {
        for (char& c : line)
            if (c < 0x20 || c > 0x7E) c = '?';
        if (line.size() > max_columns) line.resize(max_columns);
    }
    if (g.lines.size() > max_lines) g.lines.resize(max_lines);
}

Gloss recognise(const machine::Machine& m) {
    const TextPlane& t = m.text;
    if (std::optional<Gloss> failure = startup_failure(t)) return *failure;
    if (cells(t, layout::title_row, 1, 44) == "肥満度チェック　ムニロ君　チェックしましょ！") {
        const std::string panel = cells(t, layout::panel_top, layout::panel_left);
        if (panel == "vaved") return check_choosing(m);
        if (panel == "身長の入力") return check_entry(m);
        return {};
    }
    if (cells(t, 2, 20, 55) == "肥満度チェック　ムニローくんメニュー") {
        static const char* const items[] = {"start the check", "quit"};
        const int item = item_at(t);
        Gloss g{Screen::menu, {}};
        g.lines.push_back("Main menu: \"Obesity check: Muniro-kun's menu\"." +
                          (item == 1 || item == 2 ? " On item " + std::to_string(item) + ": " + items[item - 1] + "."
                                                  : std::string()));
        g.lines.push_back("Items: 1 starts the check; 2 quits (a farewell box, then the program ends).");
        g.lines.push_back("Keys: Up/Down move, RETURN chooses the item, 1 or 2 chooses that item at once.");
        return g;
    }
    if (has(cells(t, 9), "肥満度チェック　ムニロくん") && has(cells(t, 11), "oribel studio"))
        return {Screen::title,
                {"Title: \"Obesity check, Muniro-kun\", by Poribel studio.",
                 "The opening jingle plays, then the main menu comes; keys typed now wait for it."}};
    if (has(cells(t, 9), "がんばってくださいね・・・"))
        return {Screen::farewell,
                {"Farewell: \"Keep at it...\", by Poribel studio.",
                 "The closing jingle plays, then the program ends; no key acts any more."}};
    return {};
}

}  // namespace

Gloss gloss_of(const machine::Machine& m) {
    Gloss g = recognise(m);
    keep_to_limits(g);
    return g;
}

bool GlossFollower::follow(const machine::Machine& m) {
    if (read_ && m.text.generation() == text_generation_ && m.graphics.generation() == graphics_generation_ &&
        m.graphics.is_open() == graphics_open_)
        return false;
    read_ = true;
    text_generation_ = m.text.generation();
    graphics_generation_ = m.graphics.generation();
    graphics_open_ = m.graphics.is_open();
    Gloss now = gloss_of(m);
    const bool changed = now.lines != gloss_.lines;
    gloss_ = std::move(now);
    return changed;
}

}  // namespace gloss
