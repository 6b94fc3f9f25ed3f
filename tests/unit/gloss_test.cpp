// The gloss: each screen the program shows, reached by a key script on the
// virtual clock, and what the gloss says of it in English.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "gloss/check_reading.h"
#include "gloss/gloss.h"
#include "host/core/run_program.h"
#include "host/core/script.h"
#include "machine/key_pump.h"

namespace {

using gloss::Gloss;
using gloss::Screen;

// The script's keys until they run out, or the clock until stop_ms.
class ScriptPump : public machine::KeyPump {
public:
    ScriptPump(const std::string& script, std::optional<std::uint64_t> stop_ms) : stop_ms_(stop_ms) {
        host::Failure error;
        const auto parsed = host::parse_script(script, "test", error);
        EXPECT_TRUE(parsed) << error.message;
        if (parsed) replace(parsed->keys);
    }

    // The gloss at every wait for a key, for checks over a whole run.
    std::vector<Gloss> seen;

protected:
    void before_key(machine::Machine& m) override { seen.push_back(gloss::gloss_of(m)); }
    void time_passes(machine::Machine& m, std::uint64_t until) override {
        if (stop_ms_ && until > *stop_ms_) {
            m.set_clock(*stop_ms_);
            throw machine::HostStop{0};
        }
    }

private:
    std::optional<std::uint64_t> stop_ms_;
};

struct Session {
    machine::Machine m;
    ScriptPump pump;
    Session(const std::string& script, pc98::GraphicsFaults faults = {}, std::optional<std::uint64_t> stop_ms = {},
            int colours = 16)
        : m(machine::Config{colours}), pump(script, stop_ms) {
        host::run_program(m, pump, faults);
    }
};

const char* const check_keys = "Keys: Up/Down move, RETURN or 1-3 takes an item: 1 height, 2 weight, 3 leave.";
const char* const entry_keys = "Keys: digits, . and letters type (9 at most), BS corrects, RETURN takes it.";
const char* const legend = "Colours: red too heavy/light, yellow a little heavy/light, green \"very nice!\"";
const char* const general_panel = "Panel: RETURN or NUMBER starts an entry; after height, weight RETURN evaluates.";
const char* const input_panel_1 = "Panel: height entry: 9 characters at most, point included, in cm, 100 to 200;";
const char* const input_panel_2 = "then for the weight: 9 characters, in kg; BS corrects either.";
const char* const typing_height = "Check screen: typing the height in cm (over 100 up to 200, whole cm).";
const char* const typing_weight = "Check screen: typing the weight in kg (0 to 200, whole kg; 0 rates nothing).";
const char* const menu_keys = "Keys: Up/Down move, RETURN takes the item, 1 or 2 takes that item at once.";
const char* const menu_items = "Items: 1 = start the check, 2 = quit (a farewell box, then the program ends).";

std::string check_on(int item, const char* name) {
    return "Check screen: \"Obesity check, Muniro-kun: let's check!\" On item " + std::to_string(item) + ": " + name +
           ".";
}

struct Case {
    const char* what;
    const char* script;
    pc98::GraphicsFaults faults;
    std::optional<std::uint64_t> stop_ms;
    Screen screen;
    std::vector<std::string> lines;
};

const std::vector<Case>& cases() {
    static const std::vector<Case> all = {
        {"the title box, while the jingle plays",
         "",
         {},
         700,
         Screen::title,
         {"Title: \"Obesity check, Muniro-kun\", by Poribel studio.",
          "The opening jingle plays, then the main menu comes; keys typed now wait for it."}},
        {"the main menu",
         "",
         {},
         {},
         Screen::menu,
         {"Main menu: \"Obesity check: Muniro-kun's menu\". On item 1: start the check.", menu_keys, menu_items}},
        {"the main menu on item 2",
         "DOWN",
         {},
         {},
         Screen::menu,
         {"Main menu: \"Obesity check: Muniro-kun's menu\". On item 2: quit.", menu_keys, menu_items}},
        {"the check screen, nothing given",
         "1",
         {},
         {},
         Screen::check,
         {check_on(1, "height"), check_keys, "Height and weight not given yet.", general_panel, legend}},
        {"the check screen on item 3",
         "1 UP",
         {},
         {},
         Screen::check,
         {check_on(3, "leave"), check_keys, "Height and weight not given yet.", general_panel, legend}},
        {"typing the height",
         "1 RET 17",
         {},
         {},
         Screen::height_entry,
         {typing_height, entry_keys, "Typed so far: 17.", "Weight not given yet.", input_panel_1, input_panel_2}},
        {"the height taken, no evaluation yet",
         "1 RET 170 RET",
         {},
         {},
         Screen::check,
         {check_on(1, "height"), check_keys, "Height 170 cm, weight not given yet.", general_panel, legend}},
        {"typing the weight, the height given",
         "1 RET 170 RET DOWN RET",
         {},
         {},
         Screen::weight_entry,
         {typing_weight, entry_keys, "Typed so far: nothing.", "Height 170 cm.", input_panel_1, input_panel_2}},
        {"the results of 170 cm and 65 kg",
         "1 RET 170 RET DOWN RET 65 RET",
         {},
         {},
         Screen::check,
         {check_on(2, "weight"), check_keys, "Height 170 cm, weight 65 kg.",
          "Broca: index 3.17 % (green: very nice!), standard weight 63.00 kg.",
          "BMI: 22.49 (green: very nice!), standard weight 63.58 kg.",
          "Your marker on each chart at 170 cm, 65 kg: Broca green, BMI green.", legend}},
        {"a second height: red and yellow, and the earlier marker",
         "1 RET 170 RET DOWN RET 65 RET 1 160 RET",
         {},
         {},
         Screen::check,
         {check_on(1, "height"), check_keys, "Height 160 cm, weight 65 kg.",
          "Broca: index 20.37 % (red: too heavy), standard weight 54.00 kg.",
          "BMI: 25.39 (yellow: a little heavy), standard weight 56.32 kg.",
          "Your marker on each chart at 160 cm, 65 kg: Broca red, BMI yellow; 1 earlier.", legend}},
        {"the light side: Broca yellow, BMI red",
         "1 RET 155 RET 2 40 RET",
         {},
         {},
         Screen::check,
         {check_on(2, "weight"), check_keys, "Height 155 cm, weight 40 kg.",
          "Broca: index -19.19 % (yellow: a little light), standard weight 49.50 kg.",
          "BMI: 16.65 (red: too light), standard weight 52.85 kg.",
          "Your marker on each chart at 155 cm, 40 kg: Broca yellow, BMI red.", legend}},
        {"typing over a longer value: its last digit stays until RETURN",
         "1 RET 170 RET RET 99",
         {},
         {},
         Screen::height_entry,
         {typing_height, entry_keys, "Typed so far: 99; the \"0\" after it is left from before, gone at RETURN.",
          "Weight not given yet.", input_panel_1, input_panel_2}},
        {"a refused height: the field keeps it until typing starts",
         "1 RET 250 RET",
         {},
         {},
         Screen::height_entry,
         {typing_height, entry_keys, "Typed so far: nothing; the field shows the last value, 250, until you type.",
          "Weight not given yet.", input_panel_1, input_panel_2}},
        {"texts the program reads as other numbers; typing beside results",
         "1 RET 175.9 RET 2 65636 RET 2 6",
         {},
         {},
         Screen::weight_entry,
         {typing_weight, entry_keys, "Typed so far: 6; the \"5636\" after it is left from before, gone at RETURN.",
          "Height \"175.9\" (read as 175 cm).", "Broca: index 48.15 % (red: too heavy), standard weight 67.50 kg.",
          "BMI: 32.65 (red: too heavy), standard weight 67.38 kg.",
          "Your marker on each chart at 175 cm, 100 kg: Broca red, BMI red."}},
        {"a weight of 0: the last results and their marker stay",
         "1 RET 170 RET 2 65 RET 2 0 RET",
         {},
         {},
         Screen::check,
         {check_on(2, "weight"), check_keys, "Height 170 cm, weight 0 kg.",
          "Broca: index 3.17 % (green: very nice!), standard weight 63.00 kg.",
          "BMI: 22.49 (green: very nice!), standard weight 63.58 kg.",
          "Your marker on each chart at 170 cm, 65 kg: Broca green, BMI green.", legend}},
        {"a long index's tail left on the screen is no part of the next",
         "1 RET 101 RET 2 200 RET 2 1 RET",
         {},
         {},
         Screen::check,
         {check_on(2, "weight"), check_keys, "Height 101 cm, weight 1 kg.",
          "Broca: index 11.11 % (yellow: a little heavy), standard weight 0.90 kg.",
          "BMI: 0.98 (red: too light), standard weight 22.44 kg.",
          "Your marker on each chart at 101 cm, 1 kg: Broca yellow, BMI red; 1 earlier.", legend}},
        {"markers side by side are told apart",
         "1 RET 170 RET 2 65 RET 2 66 RET 1 171 RET 2 67 RET 1 172 RET 2 68 RET",
         {},
         {},
         Screen::check,
         {check_on(2, "weight"), check_keys, "Height 172 cm, weight 68 kg.",
          "Broca: index 4.94 % (green: very nice!), standard weight 64.80 kg.",
          "BMI: 22.99 (green: very nice!), standard weight 65.08 kg.",
          "Your marker on each chart at 172 cm, 68 kg: Broca green, BMI green; 4 earlier.", legend}},
        {"the farewell box",
         "2",
         {},
         {},
         Screen::farewell,
         {"Farewell: \"Keep at it...\", by Poribel studio.",
          "The closing jingle plays, then the program ends; no key acts any more."}},
        {"a failed driver registration, over the main menu",
         "1",
         {.driver_error = -3},
         {},
         Screen::startup_failure,
         {"Start-up failure: the check screen's graphics could not be opened.",
          "The screen says \"Graphics error: Device driver file not found (PC98.BGI)\".",
          "Keys: any key ends the program (\"Press any key to halt:\"), exit status 1."}},
        {"a graphics screen that does not open, item 1 chosen from item 2",
         "DOWN 1",
         {.graphics_error = -10},
         {},
         Screen::startup_failure,
         {"Start-up failure: the check screen's graphics could not be opened.",
          "The screen says \"Graphics error: Invalid graphics mode for selected driver\".",
          "Keys: any key ends the program (\"Press any key to halt:\"), exit status 1."}},
    };
    return all;
}

TEST(Gloss, EachScreen) {
    for (const Case& c : cases()) {
        Session run(c.script, c.faults, c.stop_ms);
        const Gloss g = gloss::gloss_of(run.m);
        EXPECT_EQ(g.screen, c.screen) << c.what;
        EXPECT_EQ(g.lines, c.lines) << c.what;
    }
}

// On a machine without the 16-colour option the yellow marker's colour 14
// shows as 6: still yellow.
TEST(Gloss, EightColours) {
    Session run("1 RET 200 RET 2 108 RET", {}, {}, 8);
    const Gloss g = gloss::gloss_of(run.m);
    ASSERT_EQ(g.lines.size(), 7u);
    EXPECT_EQ(g.lines[3], "Broca: index 20.00 % (yellow: a little heavy), standard weight 90.00 kg.");
    EXPECT_EQ(g.lines[4], "BMI: 27.00 (red: too heavy), standard weight 88.00 kg.");
    EXPECT_EQ(g.lines[5], "Your marker on each chart at 200 cm, 108 kg: Broca yellow, BMI red.");
}

// A whole session of many screens: every gloss within its limits, and
// reading the screen changes nothing on it.
TEST(Gloss, StaysWithinItsLimitsAndChangesNothing) {
    Session run(
        "DOWN UP 1 RET 250 RET 100 RET 200 RET DOWN RET 201 RET 0 RET UP RET 123456789 RET 150 RET 2 abc RET "
        "2 65 RET 1 101 RET 2 200 RET 3 DOWN 2");
    ASSERT_GT(run.pump.seen.size(), 15u);
    for (const Gloss& g : run.pump.seen) {
        EXPECT_NE(g.screen, Screen::none);
        EXPECT_LE(g.lines.size(), gloss::max_lines);
        for (const std::string& line : g.lines) {
            EXPECT_LE(line.size(), gloss::max_columns) << line;
            for (char ch : line) EXPECT_TRUE(ch >= 0x20 && ch <= 0x7E) << line;
        }
    }
    const std::uint64_t text = run.m.text.generation(), graphics = run.m.graphics.generation();
    gloss::gloss_of(run.m);
    EXPECT_EQ(run.m.text.generation(), text);
    EXPECT_EQ(run.m.graphics.generation(), graphics);
}

TEST(Gloss, FollowerSaysWhenTheLinesChange) {
    machine::Machine m;
    EXPECT_EQ(gloss::gloss_of(m), Gloss{});  // a blank screen says nothing
    gloss::GlossFollower follower;
    EXPECT_FALSE(follower.follow(m));
    Session menu("");
    EXPECT_TRUE(follower.follow(menu.m));
    EXPECT_EQ(follower.gloss().screen, Screen::menu);
    EXPECT_FALSE(follower.follow(menu.m));  // nothing changed
    Session down("DOWN");
    EXPECT_TRUE(follower.follow(down.m));
    EXPECT_EQ(follower.gloss().lines[0], "Main menu: \"Obesity check: Muniro-kun's menu\". On item 2: quit.");
}

// Where the program puts a marker: the fraction dropped, on both charts.
TEST(Gloss, ChartPointsAreThePrograms) {
    const struct {
        int height, weight;
        gloss::ChartPoint broca, bmi;
    } cases[] = {
        {170, 65, {155, 321}, {355, 321}},  // 321.25
        {171, 65, {156, 321}, {356, 321}},  // 156.5
        {170, 66, {155, 320}, {355, 320}},  // 320.5
        {200, 200, {200, 220}, {400, 220}}, {101, 1, {51, 369}, {251, 369}},
        {200, 108, {200, 289}, {400, 289}}, {101, 0, {51, 370}, {251, 370}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(gloss::chart_point(c.height, c.weight, 50), c.broca) << c.height << " cm, " << c.weight << " kg";
        EXPECT_EQ(gloss::chart_point(c.height, c.weight, 250), c.bmi) << c.height << " cm, " << c.weight << " kg";
    }
}

}  // namespace
