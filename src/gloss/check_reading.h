// What the check screen shows, read off the machine's planes as a person
// reads it: the two entry fields, the four result fields with the colour
// each is printed in, and the markers on the two charts.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "machine/machine.h"

namespace gloss {

// The rating colours, as the result fields and the markers show them.
enum class Hue { other, red, yellow, green };

// A number as the result fields print it ("%4.2f": a sign, digits, a point
// and two decimals), read in the C locale's notation whatever the host's.
struct Printed {
    std::string text;  // "-19.19"
    double value = 0;
};

// The number printed at the start of text; what follows it (the tail of a
// longer value printed before, which the program does not clear) is no
// part of it. None when text does not start with one.
std::optional<Printed> printed_number(std::string_view text);

// An entry field (columns 13-21 of row 4 or 6).
struct Field {
    std::string typed;  // the reverse cells: what is being typed now
    std::string shown;  // the plain text after them: the value last taken, or
                        // what is left of it while a shorter one is typed
};

// One method's results (row 5 for Broca, row 9 for BMI).
struct Result {
    Printed index;            // "3.17", "-19.19"
    Hue hue = Hue::other;     // the colour the index is printed in
    Printed standard_weight;  // "63.00"
};

// A marker circle, by its centre on the graphics plane.
struct Marker {
    int x, y;
    Hue hue;
};

struct CheckReading {
    Field height, weight;
    std::optional<Result> broca, bmi;  // none while the fields are blank
    std::vector<Marker> broca_markers, bmi_markers;
};

CheckReading read_check_screen(const machine::Machine& m);

// The point a height and weight are marked at on the chart whose frame
// starts at chart_left (layout::broca_chart_left or bmi_chart_left), as the
// program puts it: the fraction dropped.
struct ChartPoint {
    int x, y;
    bool operator==(const ChartPoint&) const = default;
};
ChartPoint chart_point(int height_cm, int weight_kg, int chart_left);

// The whole number a field's text stands for, as the program reads it: the
// digits it starts with, as a 16-bit signed number.
int field_value(const std::string& text);

}  // namespace gloss
