// Pixel rules of the graphics plane: lines, rectangles and circles as the
// check screen draws its frames, limits and markers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "machine/graphics_plane.h"

namespace {

using machine::GraphicsPlane;
using Point = std::pair<int, int>;

std::set<Point> lit(const GraphicsPlane& g) {
    std::set<Point> out;
    for (int y = 0; y < GraphicsPlane::height; ++y)
        for (int x = 0; x < GraphicsPlane::width; ++x)
            if (g.pixel(x, y) != 0) out.insert({x, y});
    return out;
}

std::unique_ptr<GraphicsPlane> open_plane(int colour = 5) {
    auto g = std::make_unique<GraphicsPlane>();
    g->open();
    g->set_colour(colour);
    return g;
}

struct LineCase {
    int x1, y1, x2, y2;
};

// Every octant, both directions, the axes, the diagonals and a single point.
const LineCase line_cases[] = {
    {10, 10, 30, 15},    {30, 15, 10, 10},     {10, 10, 15, 30},     {15, 30, 10, 10},     {10, 30, 30, 25},
    {30, 25, 10, 30},    {10, 30, 15, 10},     {15, 10, 10, 30},     {5, 7, 60, 7},        {60, 7, 5, 7},
    {9, 3, 9, 44},       {9, 44, 9, 3},        {20, 20, 40, 40},     {40, 20, 20, 40},     {77, 77, 77, 77},
    {50, 370, 200, 289}, {50, 370, 200, 316},  {250, 356, 254, 356}, {250, 351, 254, 350}, {0, 0, 639, 399},
    {639, 0, 0, 399},    {100, 100, 101, 300}, {100, 100, 300, 101},
};

TEST(GraphicsPlaneLine, OnePixelPerStepAlongTheMajorAxisNearestTheTrueLine) {
    for (const LineCase& c : line_cases) {
        SCOPED_TRACE(::testing::Message() << "line " << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2);
        auto g = open_plane();
        g->line(c.x1, c.y1, c.x2, c.y2);
        const std::set<Point> px = lit(*g);

        EXPECT_TRUE(px.count({c.x1, c.y1}));
        EXPECT_TRUE(px.count({c.x2, c.y2}));

        const int dx = c.x2 - c.x1;
        const int dy = c.y2 - c.y1;
        const bool x_major = std::abs(dx) >= std::abs(dy);
        const int steps = std::max(std::abs(dx), std::abs(dy));
        ASSERT_EQ(px.size(), static_cast<std::size_t>(steps + 1));

        std::set<int> majors;
        for (const auto& [x, y] : px) {
            majors.insert(x_major ? x : y);
            // Distance from the true line along the minor axis, times steps:
            // never more than half a pixel.
            const long cross = static_cast<long>(x - c.x1) * dy - static_cast<long>(y - c.y1) * dx;
            EXPECT_LE(2 * std::labs(cross), static_cast<long>(steps)) << "pixel " << x << "," << y;
        }
        EXPECT_EQ(majors.size(), static_cast<std::size_t>(steps + 1)) << "a column or row holds two pixels";
        EXPECT_EQ(*majors.begin(), x_major ? std::min(c.x1, c.x2) : std::min(c.y1, c.y2));
        EXPECT_EQ(*majors.rbegin(), x_major ? std::max(c.x1, c.x2) : std::max(c.y1, c.y2));
    }
}

TEST(GraphicsPlaneLine, LevelChartSegmentsAreExact) {
    // The first BMI curve segments: level, and falling by one pixel.
    auto g = open_plane();
    g->line(250, 356, 254, 356);
    EXPECT_EQ(lit(*g), (std::set<Point>{{250, 356}, {251, 356}, {252, 356}, {253, 356}, {254, 356}}));

    auto h = open_plane();
    h->line(250, 351, 254, 350);
    const std::set<Point> px = lit(*h);
    ASSERT_EQ(px.size(), 5u);
    EXPECT_TRUE(px.count({250, 351}));
    EXPECT_TRUE(px.count({254, 350}));
}

TEST(GraphicsPlaneRectangle, FourSidesBetweenTheCornersAndNothingElse) {
    auto g = open_plane(3);
    g->rectangle(95, 48, 167, 64);
    std::set<Point> want;
    for (int x = 95; x <= 167; ++x) {
        want.insert({x, 48});
        want.insert({x, 64});
    }
    for (int y = 48; y <= 64; ++y) {
        want.insert({95, y});
        want.insert({167, y});
    }
    EXPECT_EQ(lit(*g), want);
    EXPECT_EQ(g->pixel(95, 48), 3);
    EXPECT_EQ(g->pixel(131, 56), 0);
}

TEST(GraphicsPlaneCircle, ClosedOutlineWithTheSameRadiusAcrossAndDown) {
    for (int r : {0, 1, 2, 3, 5, 10, 37, 100}) {
        SCOPED_TRACE(::testing::Message() << "radius " << r);
        const int cx = 320, cy = 200;
        auto g = open_plane(2);
        g->circle(cx, cy, r);
        const std::set<Point> px = lit(*g);

        // The four points on the axes, and the extent is r every way.
        for (const Point& p : {Point{cx + r, cy}, Point{cx - r, cy}, Point{cx, cy + r}, Point{cx, cy - r}})
            EXPECT_TRUE(px.count(p)) << p.first << "," << p.second;
        int min_x = 9999, max_x = -1, min_y = 9999, max_y = -1;
        for (const auto& [x, y] : px) {
            min_x = std::min(min_x, x);
            max_x = std::max(max_x, x);
            min_y = std::min(min_y, y);
            max_y = std::max(max_y, y);
            // Mirrored across both axes and the diagonal: round, not oval.
            const int ox = x - cx, oy = y - cy;
            EXPECT_TRUE(px.count({cx - ox, cy + oy}) && px.count({cx + ox, cy - oy}) && px.count({cx + oy, cy + ox}))
                << "pixel " << x << "," << y << " has no mirror";
            // Every pixel lies within a pixel of the true circle.
            const double d = std::hypot(ox, oy);
            EXPECT_LT(std::abs(d - r), 1.0) << "pixel " << x << "," << y;
        }
        EXPECT_EQ(min_x, cx - r);
        EXPECT_EQ(max_x, cx + r);
        EXPECT_EQ(min_y, cy - r);
        EXPECT_EQ(max_y, cy + r);

        if (r < 2) continue;
        // Closed: filling from the centre through edge neighbours stops at the outline.
        std::set<Point> seen{{cx, cy}};
        std::vector<Point> todo{{cx, cy}};
        bool escaped = false;
        while (!todo.empty() && !escaped) {
            const Point p = todo.back();
            todo.pop_back();
            for (const Point& n : {Point{p.first + 1, p.second}, Point{p.first - 1, p.second},
                                   Point{p.first, p.second + 1}, Point{p.first, p.second - 1}}) {
                if (px.count(n) || seen.count(n)) continue;
                if (std::abs(n.first - cx) > r || std::abs(n.second - cy) > r) {
                    escaped = true;
                    break;
                }
                seen.insert(n);
                todo.push_back(n);
            }
        }
        EXPECT_FALSE(escaped) << "the outline has a gap";
    }
}

// A shape drawn across an edge shows exactly the part of the same shape drawn
// in the middle that falls on the plane: no wrap-around into the next row.
TEST(GraphicsPlaneClipping, ShapesOverTheEdgesKeepTheirPartOnThePlane) {
    struct Shape {
        const char* name;
        void (*draw)(GraphicsPlane&, int dx, int dy);
        int dx, dy;  // where the edge case lies, relative to the middle one
    };
    const Shape shapes[] = {
        {"circle at the top left corner", [](GraphicsPlane& g, int dx, int dy) { g.circle(320 + dx, 200 + dy, 12); },
         -320, -200},
        {"circle at the bottom right corner",
         [](GraphicsPlane& g, int dx, int dy) { g.circle(320 + dx, 200 + dy, 12); }, 319, 199},
        {"circle over the left edge", [](GraphicsPlane& g, int dx, int dy) { g.circle(320 + dx, 200 + dy, 30); }, -330,
         0},
        {"line out of the right edge",
         [](GraphicsPlane& g, int dx, int dy) { g.line(300 + dx, 150 + dy, 360 + dx, 170 + dy); }, 310, 0},
        {"line out of the top",
         [](GraphicsPlane& g, int dx, int dy) { g.line(300 + dx, 150 + dy, 310 + dx, 250 + dy); }, 0, -200},
        {"rectangle round the bottom left",
         [](GraphicsPlane& g, int dx, int dy) { g.rectangle(300 + dx, 150 + dy, 340 + dx, 250 + dy); }, -320, 200},
    };
    for (const Shape& s : shapes) {
        SCOPED_TRACE(s.name);
        auto middle = open_plane();
        s.draw(*middle, 0, 0);
        std::set<Point> want;
        for (const auto& [x, y] : lit(*middle)) {
            const int nx = x + s.dx, ny = y + s.dy;
            if (nx >= 0 && nx < GraphicsPlane::width && ny >= 0 && ny < GraphicsPlane::height) want.insert({nx, ny});
        }
        auto edge = open_plane();
        s.draw(*edge, s.dx, s.dy);
        EXPECT_EQ(lit(*edge), want);
        EXPECT_FALSE(want.empty());
    }

    auto g = open_plane();
    g->line(-100, -100, -10, -50);  // wholly off the plane
    g->circle(-50, 500, 20);
    EXPECT_TRUE(lit(*g).empty());
}

TEST(GraphicsPlaneDrawing, ReplacesWhatIsThereAndOpeningStartsBlank) {
    auto g = open_plane(5);
    g->line(10, 20, 100, 20);
    g->set_colour(2);
    g->circle(50, 20, 4);  // crosses the line at (46, 20) and (54, 20)
    g->set_colour(14);
    g->line(70, 10, 70, 30);
    EXPECT_EQ(g->pixel(46, 20), 2);
    EXPECT_EQ(g->pixel(54, 20), 2);
    EXPECT_EQ(g->pixel(70, 20), 14);
    EXPECT_EQ(g->pixel(60, 20), 5);

    g->set_colour(0);
    g->line(10, 20, 100, 20);  // black over all of it
    for (int x = 10; x <= 100; ++x) EXPECT_EQ(g->pixel(x, 20), 0) << x;
    EXPECT_EQ(g->pixel(50, 16), 2);
    EXPECT_EQ(g->pixel(70, 10), 14);

    g->close();
    g->open();
    EXPECT_TRUE(lit(*g).empty());
}

}  // namespace
