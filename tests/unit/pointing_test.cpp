// The markers on the two charts: centres, colours, and that they pile up.
#include <cstring>
#include <vector>

#include "check/check.h"
#include "machine_harness.h"
#include "platform/graphics.h"

namespace {

struct Marker {
    int x, y, colour;
};

// An open, blank graphics plane, and the same plane as it should look.
class Charts : public test::MachineTest {
protected:
    void SetUp() override { open_charts(); }

    // Opening the plane again starts from nothing.
    void open_charts() {
        int driver = pc98::DETECT;
        int mode = 0;
        pc98::initgraph(&driver, &mode, "");
        expected = machine::GraphicsPlane{};
        expected.open();
    }

    void expect_markers(const std::vector<Marker>& markers) {
        for (const Marker& mk : markers) {
            expected.set_colour(mk.colour);
            expected.circle(mk.x, mk.y, 2);
        }
        EXPECT_EQ(std::memcmp(m.graphics.pixels(), expected.pixels(),
                              machine::GraphicsPlane::width * machine::GraphicsPlane::height),
                  0)
            << "first marker (" << markers.front().x << ", " << markers.front().y << ")";
    }

    machine::GraphicsPlane expected;
};

struct Case {
    float height, weight, index, bmi;
    Marker broca, bmi_marker;
};

TEST_F(Charts, CentresAreTruncatedAndColouredByEachRating) {
    const Case cases[] = {
        {170, 65, 3.17f, 22.49f, {155, 321, 2}, {355, 321, 2}},
        {171, 65, 1.72f, 22.23f, {156, 321, 2}, {356, 321, 2}},   // x 156.5, y 321.25
        {171, 66, 3.29f, 22.57f, {156, 320, 2}, {356, 320, 2}},   // y 320.5
        {200, 200, 122.2f, 50.0f, {200, 220, 4}, {400, 220, 4}},  // top right corners
        {101, 1, 11.11f, 0.98f, {51, 369, 14}, {251, 369, 4}},    // bottom left corners
        {200, 108, 20.0f, 27.0f, {200, 289, 14}, {400, 289, 4}},
        {150, 45, -10.0f, 19.0f, {125, 336, 2}, {325, 336, 14}},
    };
    for (const Case& c : cases) {
        open_charts();
        himando::pointing(c.height, c.weight, c.index, c.bmi);
        expect_markers({c.broca, c.bmi_marker});
        EXPECT_EQ(pc98::getcolor(), c.bmi_marker.colour);
    }
}

TEST_F(Charts, CalcMarksWithTheRoundedResults) {
    himando::calc(200, 108);  // Broca 20.00 yellow, BMI 27.00 red
    expect_markers({{200, 289, 14}, {400, 289, 4}});
    EXPECT_EQ(pc98::getcolor(), 4);
}

TEST_F(Charts, MarkersAccumulate) {
    himando::calc(170, 65);
    himando::calc(170, 90);  // a new weight, same vertical lines
    himando::calc(170, 65);  // the same pair again covers its own circles
    expect_markers({{155, 321, 2}, {355, 321, 2}, {155, 302, 4}, {355, 302, 4}});
}

TEST_F(Charts, LaterCircleCoversAnEarlierOneInItsOwnColour) {
    himando::pointing(200, 108, 20.0f, 27.0f);
    himando::pointing(200, 108, 0.0f, 22.0f);
    expect_markers({{200, 289, 2}, {400, 289, 2}});
}

}  // namespace
