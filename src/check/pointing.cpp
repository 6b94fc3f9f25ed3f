#include "check/check.h"
#include "check/layout.h"
#include "check/rating.h"
#include "platform/graphics.h"

namespace himando {

namespace {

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
    int y = to_pixel(layout::chart_y(w));
    int x = to_pixel(layout::chart_x(h, layout::broca_chart_left));
    pc98::circle(x, y, layout::marker_radius);

    pc98::setcolor(colour_of(bmi_rating(bmi)));
    y = to_pixel(layout::chart_y(w));
    x = to_pixel(layout::chart_x(h, layout::bmi_chart_left));
    pc98::circle(x, y, layout::marker_radius);
}

}  // namespace himando
