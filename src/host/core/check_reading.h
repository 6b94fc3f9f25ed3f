// What the check screen shows, read off the machine's planes as a person
// reads it: the two entry fields, the four result fields with the colour
// each is printed in, and the markers on the two charts.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "machine/machine.h"

namespace host::gloss {

// The rating colours, as the result fields and the markers show them.
enum class Hue { other, red, yellow, green };

// An entry field (columns 13-21 of row 4 or 6).
struct Field {
    std::string typed;  // the reverse cells: what is being typed now
    std::string shown;  // the plain text after them: the value last taken, or
                        // what is left of it while a shorter one is typed
};

// One method's results (row 5 for Broca, row 9 for BMI).
struct Result {
    std::string index;            // as printed: "3.17", "-19.19"
    Hue hue = Hue::other;         // the colour the index is printed in
    std::string standard_weight;  // "63.00"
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

// The chart point a height and weight are marked at, as the program puts
// it (the fraction dropped), x on the Broca chart; the BMI chart's x is
// 200 more.
struct ChartPoint {
    int x, y;
    bool operator==(const ChartPoint&) const = default;
};
ChartPoint chart_point(int height_cm, int weight_kg);

// The whole number a field's text stands for, as the program reads it: the
// digits it starts with, as a 16-bit signed number.
int field_value(const std::string& text);

}  // namespace host::gloss
