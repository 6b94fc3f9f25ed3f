/*
 * Draws the check screen once, then loops on the keyboard until the third item is chosen. Height
 * and weight live in local variables between passes; once both are nonzero, each accepted entry
 * hands them to calc(), which prints the results and adds the markers. The charts are not redrawn
 * inside the loop, so markers of earlier evaluations stay. help_mes() switches the panel before
 * and after each entry.
 */
#include <cstdint>

#include "check/check.h"
#include "check/layout.h"
#include "input/input.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/sjis_text.h"

namespace himando {

using namespace pc98::literals;

namespace {

// The gloss knows this screen by exactly these 22 full-width characters, columns 1 to 44 of row 1,
// so a new wording has to change there too.
const char* const check_title = "肥満度チェック　ムニロ君　チェックしましょ！"_sjis;
const char* const check_items[] = {"身長"_sjis, "体重"_sjis, "終了"_sjis, nullptr};

// The static texts of the check screen, in the order they are written.
struct PlacedText {
    int col;
    int row;
    const char* text;
};

// The gaps in the result lines are measured: on row 5 the label fills columns 27 to 44 and "%"
// stands in 52, which leaves 46 to 51 for six characters such as "-19.19".
const PlacedText static_texts[] = {
    {22, 4, " cm"},
    {22, 6, " Kg"},
    {27, 3, "****ブローカー変法*****************"_sjis},
    {10, 13, "ブローカー変法"_sjis},
    {27, 4, "  正常 ±10%　太りすぎ 20 %以上  痩せすぎ ｰ20%以下"_sjis},
    {27, 5, "あなたの肥満度指数       %"_sjis},
    {54, 5, "標準体重は       Kg です。"_sjis},
    {27, 7, "****ＢＭＩ（Body Mass Index）法****"_sjis},
    {37, 13, "ＢＭＩ法"_sjis},
    {27, 8, "  正常 20-24  太りすぎ 26.5以上  痩せすぎ 19.0以下"_sjis},
    {27, 9, "あなたの肥満度指数      "_sjis},
    {54, 9, "標準体重は       Kg です。"_sjis},
    {27, 14, "200Kg"},
    {27, 23, "  0Kg"},
    {2, 14, "200Kg"},
    {2, 23, "  0Kg"},
    {6, 24, "100cm"},
    {24, 24, "200cm"},
    {31, 24, "100cm"},
    {49, 24, "200cm"},
};

// BMI limit curves: 0.75 x BMI for the band bounds 19, 20, 24 and 26.5, which
// turns BMI x (h / 100)^2 straight into pixels above the chart's baseline.
const float bmi_curve_factors[] = {14.25f, 15.0f, 18.0f, 19.875f};

constexpr float metre_cm = 100.0f;
constexpr float curve_step_cm = 2.0f;

// The gloss finds this failure by both texts, the prompt in columns 1 to 22 of its own row, so the
// line feed before it matters.
[[noreturn]] void graphics_failure(int result) {
    pc98::printf("Graphics error: %s\n", pc98::grapherrormsg(result));
    pc98::printf("Press any key to halt:");
    pc98::getch();
    pc98::exit(1);
}

// Pixels of k x (h / 100)^2 above the baseline, the fraction dropped.
std::int16_t curve_rise(float h_cm, float k) {
    const double metres = static_cast<double>(h_cm) / static_cast<double>(metre_cm);
    return static_cast<std::int16_t>(metres * static_cast<double>(k) * metres);
}

// Frames in colour 3 and limits in colour 5 stay clear of the marker colours 2, 4 and 14, by which
// the gloss tells a circle from a line.
void draw_charts() {
    pc98::setcolor(3);
    pc98::rectangle(95, 48, 167, 64);  // height field
    pc98::rectangle(95, 80, 167, 96);  // weight field
    pc98::rectangle(layout::broca_chart_left, layout::chart_top, layout::broca_chart_left + layout::chart_width,
                    layout::chart_bottom);

    // Broca limits: 120 %, 110 %, 90 % and 80 % of the standard weight.
    pc98::setcolor(5);
    // At 200 cm the standard weight is (200 - 100) x 0.9 = 90 kg; 120 % of it is 108 kg, 81 pixels
    // at 0.75 a kg, hence 370 - 81 = 289.
    pc98::line(50, 370, 200, 289);
    pc98::line(50, 370, 200, 295);
    pc98::line(50, 370, 200, 309);
    pc98::line(50, 370, 200, 316);

    pc98::setcolor(3);
    pc98::rectangle(layout::bmi_chart_left, layout::chart_top, layout::bmi_chart_left + layout::chart_width,
                    layout::chart_bottom);

    // BMI limits: each curve a chain of segments from 100 to 198 cm, each
    // segment four pixels wide so that neighbours overlap by one column.
    pc98::setcolor(5);
    for (std::int16_t h = 100; h < 198; h += 2) {
        for (float k : bmi_curve_factors) {
            const std::int16_t x = static_cast<std::int16_t>(250 + (3 * h - 300) / 2);
            const std::int16_t y1 = static_cast<std::int16_t>(370 - curve_rise(static_cast<float>(h), k));
            const std::int16_t y2 =
                static_cast<std::int16_t>(370 - curve_rise(static_cast<float>(h) + curve_step_cm, k));
            pc98::line(x, y1, x + 4, y2);
        }
    }
}

void draw_static_texts() {
    for (const PlacedText& t : static_texts) {
        pc98::gotoxy(t.col, t.row);
        pc98::printf("%s", t.text);
    }
}

void error_beep() {
    pc98::sound(500);
    pc98::delay(50);
    pc98::nosound();
    pc98::delay(20);
    pc98::sound(800);
    pc98::delay(50);
    pc98::nosound();
    pc98::delay(20);
}

}  // namespace

int check_main() {
    std::int16_t current = 1;
    std::int16_t count = 0;
    std::int16_t code = 0;
    float height = 0.0f;
    float weight = 0.0f;
    int driver = pc98::DETECT;
    int mode;
    std::int16_t result;

    result = static_cast<std::int16_t>(pc98::registerbgidriver(pc98::PC98_driver));
    if (result < 0) graphics_failure(result);
    pc98::initgraph(&driver, &mode, "");
    result = static_cast<std::int16_t>(pc98::graphresult());
    if (result != pc98::grOk) graphics_failure(result);

    pc98::clrscr();
    pc98::_setcursortype(1);
    pc98::textcolor(2);
    pc98::cprintf("%s", check_title);

    draw_charts();

    for (std::int16_t k = 1; check_items[k - 1] != nullptr; ++k) {
        pc98::gotoxy(layout::item_col, layout::item_row(k));
        pc98::printf("%d  %s", k, check_items[k - 1]);
        count = k;
    }

    draw_static_texts();
    help_mes(1);
    pc98::gotoxy(layout::item_col, layout::item_row(current));

    for (;;) {
        code = get_cursol();
        // The step is taken only when its key matched, as && stops before it; with three items,
        // down from 3 gives 4 and wraps to 1, up from 1 gives 0 and wraps to 3.
        if (code == down_key && ++current > count) current = 1;
        if (code == up_key && --current < 1) current = count;
        // A digit selects and opens its item in one stroke by posing as RETURN.
        if (code >= 1 && code <= 3) {
            current = code;
            code = return_key;
        }
        const int row = layout::item_row(current);
        pc98::gotoxy(layout::item_col, row);
        if (code != return_key) continue;

        if (current == layout::height_item) {
            help_mes(2);
            for (;;) {
                height = in_value(height_field, layout::field_col, static_cast<std::int16_t>(row));
                // 100 itself is refused because calc() divides by the Broca standard weight, (h -
                // 100) x 0.9, which would be 0.
                if (height > layout::height_min && height <= layout::height_max) break;
                error_beep();
            }
        } else if (current == layout::weight_item) {
            help_mes(2);
            for (;;) {
                weight = in_value(weight_field, layout::field_col, static_cast<std::int16_t>(row));
                if (weight >= layout::weight_min && weight <= layout::weight_max) break;
                error_beep();
            }
        } else {
            break;
        }
        pc98::gotoxy(layout::item_col, row);
        // Zero stands for a value not given yet. A typed weight of 0 is accepted above but also
        // stops here, leaving the former results on the screen.
        if (height != 0.0f && weight != 0.0f) calc(height, weight);
        help_mes(1);
    }

    pc98::closegraph();
    pc98::_setcursortype(1);
    return 0;
}

}  // namespace himando
