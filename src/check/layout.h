// Where the check screen's parts stand (the items, the entry fields, the
// result fields, the help panel and the two charts) and the values its
// fields take. The program draws the screen and judges the values by
// these, and what reads the screen back (the gloss) finds its parts and
// tells the values by them.
#pragma once

namespace himando::layout {

// --- text cells (column, row), (1, 1) at the top left ---

constexpr int title_row = 1;

// Item k of the check item list on row 2k + 2, its number in column 4.
constexpr int item_col = 4;
constexpr int item_row(int k) { return 2 * k + 2; }
constexpr int height_item = 1, weight_item = 2, leave_item = 3;

// The entry fields: nine cells in the item's row.
constexpr int field_col = 13, field_last_col = 21;

// The result fields: Broca on row 5, BMI on row 9; the index from column
// 46, the standard weight from column 65.
constexpr int broca_row = 5, bmi_row = 9;
constexpr int index_col = 46, standard_weight_col = 65;

// The help panel: a text window in the lower right corner, and its frame
// on the graphics plane.
constexpr int panel_left = 55, panel_top = 14, panel_right = 80, panel_bottom = 25;
constexpr int frame_left = 430, frame_top = 206, frame_right = 638, frame_bottom = 386;

// The values the fields take: a height over 100 cm up to 200 cm, a weight
// from 0 to 200 kg; the program answers any other with the error beep and
// a new entry.
constexpr float height_min = 100.0f;  // not included
constexpr float height_max = 200.0f;
constexpr float weight_min = 0.0f;
constexpr float weight_max = 200.0f;

// --- the charts, in pixels ---

// Weight over height: 100-200 cm across at 1.5 pixels a cm from the frame's
// left side, 0-200 kg up at 0.75 pixels a kg from its bottom side. The
// Broca chart on the left, the BMI chart on the right.
constexpr int broca_chart_left = 50, bmi_chart_left = 250;
constexpr int chart_width = 150;
constexpr int chart_top = 220, chart_bottom = 370;
constexpr int chart_base_cm = 100;
constexpr float pixels_per_cm = 1.5f;
constexpr float pixels_per_kg = 0.75f;
constexpr int marker_radius = 2;

// The point of a height and a weight on the chart whose frame starts at
// chart_left, the fraction not yet dropped.
constexpr double chart_x(double height_cm, int chart_left) {
    return (height_cm - chart_base_cm) * pixels_per_cm + chart_left;
}
constexpr double chart_y(double weight_kg) { return chart_bottom - weight_kg * pixels_per_kg; }

}  // namespace himando::layout
