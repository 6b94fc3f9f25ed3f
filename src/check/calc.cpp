#include "check/check.h"
#include "check/layout.h"
#include "check/rating.h"
#include "platform/console.h"

namespace himando {

namespace {

// The Broca modified method.
constexpr float broca_base = 100.0f;  // cm
constexpr double broca_factor = 0.9;
constexpr float broca_red_low = -20.0f;
constexpr float broca_yellow_low = -10.0f;
constexpr float broca_yellow_high = 10.0f;
constexpr float broca_red_high = 20.0f;

// The BMI method.
constexpr float cm_per_m = 100.0f;
constexpr float bmi_standard = 22.0f;
constexpr float bmi_red_low = 19.0f;
constexpr float bmi_yellow_low = 20.0f;
constexpr float bmi_yellow_high = 24.0f;
constexpr float bmi_red_high = 26.5f;

// Text attributes of the result fields.
constexpr int attr_red = 0x204;
constexpr int attr_yellow = 0x20E;
constexpr int attr_green = 0x20A;

int attribute_of(rating r) {
    switch (r) {
    case rating::green: return attr_green;
    case rating::yellow: return attr_yellow;
    case rating::red: break;
    }
    return attr_red;
}

}  // namespace

// Every comparison fails for a NaN, so it falls through to red.
rating broca_rating(float index) {
    if (index >= broca_yellow_low && index <= broca_yellow_high) return rating::green;
    if ((index >= broca_red_low && index < broca_yellow_low) || (index > broca_yellow_high && index <= broca_red_high))
        return rating::yellow;
    return rating::red;
}

rating bmi_rating(float bmi) {
    if (bmi >= bmi_yellow_low && bmi <= bmi_yellow_high) return rating::green;
    if ((bmi >= bmi_red_low && bmi < bmi_yellow_low) || (bmi > bmi_yellow_high && bmi <= bmi_red_high))
        return rating::yellow;
    return rating::red;
}

// Rows 5 and 9 hold the result fields: the obesity index from column 46, the
// standard weight from column 65. Each result is rounded to a float as soon as
// it is formed, and the rounded value is what is printed, rated and marked.
void calc(float height, float weight) {
    const int x0 = pc98::wherex();
    const int y0 = pc98::wherey();

    const double h = height;
    const double w = weight;

    const float s = static_cast<float>((h - broca_base) * broca_factor);
    const float i = static_cast<float>(((w - s) / static_cast<double>(s)) * broca_base);

    pc98::gotoxy(layout::index_col, layout::broca_row);
    pc98::printf("      ");
    pc98::gotoxy(layout::standard_weight_col, layout::broca_row);
    pc98::printf("      ");
    pc98::textattr(attribute_of(broca_rating(i)));
    pc98::gotoxy(layout::index_col, layout::broca_row);
    pc98::cprintf("%4.2f", static_cast<double>(i));
    pc98::textattr(attr_green);
    pc98::gotoxy(layout::standard_weight_col, layout::broca_row);
    pc98::cprintf("%4.2f", static_cast<double>(s));
    pc98::textattr(pc98::NORMAL_ATTR);

    const float t = static_cast<float>(((h / cm_per_m) * bmi_standard) * (h / cm_per_m));
    const float b = static_cast<float>(w / ((h / cm_per_m) * (h / cm_per_m)));

    pc98::gotoxy(layout::index_col, layout::bmi_row);
    pc98::printf("     ");
    pc98::gotoxy(layout::standard_weight_col, layout::bmi_row);
    pc98::printf("     ");
    pc98::textattr(attribute_of(bmi_rating(b)));
    pc98::gotoxy(layout::index_col, layout::bmi_row);
    pc98::cprintf("%4.2f", static_cast<double>(b));
    pc98::textattr(attr_green);
    pc98::gotoxy(layout::standard_weight_col, layout::bmi_row);
    pc98::cprintf("%4.2f", static_cast<double>(t));
    pc98::textattr(pc98::NORMAL_ATTR);

    pointing(height, weight, i, b);

    pc98::gotoxy(x0, y0);
}

}  // namespace himando
