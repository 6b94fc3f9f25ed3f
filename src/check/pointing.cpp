#include "check/check.h"
#include "check/rating.h"
#include "platform/graphics.h"

namespace himando {

namespace {

// Both charts: 100-200 cm across at 1.5 pixels a cm, 0-200 kg up at 0.75
// pixels a kg, the Broca chart from x = 50, the BMI chart from x = 250.
constexpr float chart_base_y = 370.0f;
constexpr float pixels_per_kg = 0.75f;
constexpr float chart_base_cm = 100.0f;
constexpr float pixels_per_cm = 1.5f;
constexpr float broca_chart_x = 50.0f;
constexpr float bmi_chart_x = 250.0f;
constexpr int marker_radius = 2;

int colour_of(rating r) {
    switch (r) {
    case rating::green: return 2;
    case rating::yellow: return 14;
    case rating::red: break;
    }
    return 4;
}

// The fraction is dropped. A point that far off the plane is clipped anyway,
// so it only has to stay a valid int.
int to_pixel(double v) {
    if (!(v > -32768.0)) return -32768;
    if (!(v < 32767.0)) return 32767;
    return static_cast<int>(v);
}

}  // namespace

void pointing(float height, float weight, float broca_index, float bmi) {
    const double h = height;
    const double w = weight;

    pc98::setcolor(colour_of(broca_rating(broca_index)));
    int y = to_pixel(chart_base_y - w * pixels_per_kg);
    int x = to_pixel((h - chart_base_cm) * pixels_per_cm + broca_chart_x);
    pc98::circle(x, y, marker_radius);

    pc98::setcolor(colour_of(bmi_rating(bmi)));
    y = to_pixel(chart_base_y - w * pixels_per_kg);
    x = to_pixel((h - chart_base_cm) * pixels_per_cm + bmi_chart_x);
    pc98::circle(x, y, marker_radius);
}

}  // namespace himando
