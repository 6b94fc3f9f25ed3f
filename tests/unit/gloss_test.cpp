// The gloss: each screen the program shows, reached by a key script on the
// virtual clock, and what the gloss says of it in English.
#include <gtest/gtest.h>

#include <algorithm>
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
    // Takes a key script in the host's script syntax and, optionally, a moment in milliseconds on
    // the virtual clock at which the run is to end. With no moment given, time_passes() sets no
    // limit and the length of the script decides how far the program gets.
    ScriptPump(const std::string& script, std::optional<std::uint64_t> stop_ms) : stop_ms_(stop_ms) {
        host::Failure error;
        const auto parsed = host::parse_script(script, "test", error);
        // EXPECT and not ASSERT, since a fatal assertion returns from its function and does not
        // compile in a constructor. The run therefore goes on after a script that does not parse,
        // and parsed has to be tested again before it is dereferenced.
        EXPECT_TRUE(parsed) << error.message;
        if (parsed) replace(parsed->keys);
    }

    // The gloss at every wait for a key, for checks over a whole run.
    std::vector<Gloss> seen;

protected:
    // Adds one gloss for each call, in the order of the waits, taken while the program's screen is
    // still as it was before the key. The limits test reads these, while the table of screens
    // glosses the machine after its run.
    void before_key(machine::Machine& m) override { seen.push_back(gloss::gloss_of(m)); }
    // Ends the run as soon as a wait would carry the clock beyond the stop. With a stop at 700, a
    // wait until 700 still passes and a wait until 701 does not.
    void time_passes(machine::Machine& m, std::uint64_t until) override {
        if (stop_ms_ && until > *stop_ms_) {
            // The clock is set to the stop itself before the throw, so that the machine is left at
            // that very moment and not at the earlier time the wait began. The exception then
            // leaves the program from inside its wait.
            m.set_clock(*stop_ms_);
            throw machine::HostStop{0};
        }
    }

private:
    std::optional<std::uint64_t> stop_ms_;
};

// One complete run of the program. The constructor does all the work, so once a Session exists its
// machine holds the last screen reached and pump.seen holds the glosses taken on the way.
struct Session {
    machine::Machine m;
    ScriptPump pump;
    Session(const std::string& script, pc98::GraphicsFaults faults = {}, std::optional<std::uint64_t> stop_ms = {},
            int colours = 16)
        : m(machine::Config{colours}), pump(script, stop_ms) {
        // Called in the body because it needs both members built: the machine the program draws on
        // and the pump that feeds it keys.
        host::run_program(m, pump, faults);
    }
};

using Lines = std::vector<std::string>;

// The expected wording is spelled out in this file and compared character by character, so a
// change to a sentence in the gloss has to be made here as well.
const char* const check_keys = "Keys: Up/Down move, RETURN or 1-3 chooses: 1 height, 2 weight, 3 leave.";
const char* const entry_keys = "Keys: type the value (up to 9 characters); BS corrects; RETURN takes it.";
const char* const typing_height = "Check screen: typing the height in whole cm, over 100 and up to 200.";
const char* const typing_weight = "Check screen: typing the weight in whole kg, 0 to 200 (0 rates nothing).";
const char* const menu_items = "Items: 1 starts the check; 2 quits (a farewell box, then the program ends).";
const char* const menu_keys = "Keys: Up/Down move, RETURN chooses the item, 1 or 2 chooses that item at once.";

// What the rest of the check screen says, after the lines of the moment:
// the methods' rows, the charts, and the help panel of the one or the other
// kind.
const Lines screen_texts = {
    "Broca (modified method): index = % over (+) or under (-) the standard weight.",
    "  normal within +-10 %, too heavy at +20 % or more, too light at -20 % or less.",
    "BMI (Body Mass Index): index = weight in kg / (height in m) squared.",
    "  normal 20 to 24, too heavy at 26.5 or more, too light at 19.0 or less.",
    "Standard weight: the ideal weight for that height, by each method.",
    "Charts (Broca left, BMI right): weight 0-200 kg over height 100-200 cm.",
};
// Expected under Screen::check, where an item is being chosen; choosing() appends it.
const Lines general_panel = {
    "Panel, headed \"vaved\" (so in the original; \"saved\", perhaps):",
    "  RETURN or NUMBER starts an entry; after height and weight, RETURN evaluates.",
    "  colours: red too heavy/light, yellow a little heavy/light, green \"very nice!\"",
};
// Expected under both Screen::height_entry and Screen::weight_entry; entry() appends it.
const Lines input_panel = {
    "Panel, headed \"height entry\" (for the weight too):",
    "  up to 9 characters, the point included, in cm, range 100 to 200; BS corrects;",
    "  then for the weight: up to 9 characters, in kg; BS corrects.",
};

// Completes the expected lines of a check screen on which an item is being chosen. Nothing is cut
// here: the longest start in the table has 7 lines, which makes 7 + 6 + 3 = 16, and all of them
// have to appear in the gloss.
Lines choosing(Lines lines) {
    lines.insert(lines.end(), screen_texts.begin(), screen_texts.end());
    lines.insert(lines.end(), general_panel.begin(), general_panel.end());
    return lines;
}

// Completes the expected lines while a value is being typed. The order matters, because the cut at
// the end takes lines from the help panel first and spares those about the moment.
Lines entry(Lines lines) {
    lines.insert(lines.end(), screen_texts.begin(), screen_texts.end());
    lines.insert(lines.end(), input_panel.begin(), input_panel.end());
    // The minimum keeps resize() from growing a short list, which would add empty lines to the
    // expectation. The longest start in the table, a refused weight with results still shown, has
    // 8 lines and comes to 8 + 6 + 3 = 17 before this limit is applied.
    lines.resize(std::min(lines.size(), gloss::max_lines));
    return lines;
}

// The line naming the highlighted item. The name has to be the one that belongs to the number: 1
// height, 2 weight, 3 leave.
std::string check_on(int item, const char* name) {
    return "Check screen: \"Obesity check, Muniro-kun: let's check!\" On item " + std::to_string(item) + ": " + name +
           ".";
}

// One row of the table: how to reach a screen, and the exact gloss expected there.
struct Case {
    // Printed when the row fails, as the only thing that tells the rows apart in the output.
    const char* what;
    const char* script;
    // Left as {} for a normal run; the start-up failure rows set one error code by name, for the
    // driver or for the graphics screen.
    pc98::GraphicsFaults faults;
    // Needed only for the title, which is gone before the program first waits for a key: the same
    // empty script without a stop ends at the main menu.
    std::optional<std::uint64_t> stop_ms;
    Screen screen;
    // The whole gloss in order, so an extra, missing or moved line fails the row too.
    Lines lines;
};

const std::vector<Case>& cases() {
    // Earlier markers are counted by place and not by evaluation. The row with markers side by
    // side evaluates six times, since a new height or a new weight each rates again, but 172 cm
    // with 67 kg and with 68 kg both fall on point (158, 319) of the left chart. That leaves five
    // places, the current one and 4 earlier. The list is built at the first call, when the texts
    // above that it copies are already initialised.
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
         {"Main menu: \"Obesity check: Muniro-kun's menu\". On item 1: start the check.", menu_items, menu_keys}},
        {"the main menu on item 2",
         "DOWN",
         {},
         {},
         Screen::menu,
         {"Main menu: \"Obesity check: Muniro-kun's menu\". On item 2: quit.", menu_items, menu_keys}},
        {"the check screen, nothing given",
         "1",
         {},
         {},
         Screen::check,
         choosing({check_on(1, "height"), "Height and weight not given yet.", check_keys})},
        {"the check screen on item 3",
         "1 UP",
         {},
         {},
         Screen::check,
         choosing({check_on(3, "leave"), "Height and weight not given yet.", check_keys})},
        {"typing the height",
         "1 RET 17",
         {},
         {},
         Screen::height_entry,
         entry({typing_height, "Typed so far: 17. Weight not given yet.", entry_keys})},
        {"the height taken, no evaluation yet",
         "1 RET 170 RET",
         {},
         {},
         Screen::check,
         choosing({check_on(1, "height"), "Height 170 cm, weight not given yet.", check_keys})},
        {"typing the weight, the height given",
         "1 RET 170 RET DOWN RET",
         {},
         {},
         Screen::weight_entry,
         entry({typing_weight, "Typed so far: nothing. Height 170 cm.", entry_keys})},
        {"the results of 170 cm and 65 kg, first of all",
         "1 RET 170 RET DOWN RET 65 RET",
         {},
         {},
         Screen::check,
         choosing({"Broca: index 3.17 % (green: very nice!), standard weight 63.00 kg.",
                   "BMI: 22.49 (green: very nice!), standard weight 63.58 kg.",
                   "Your marker on each chart at 170 cm, 65 kg: Broca green, BMI green.", check_on(2, "weight"),
                   check_keys})},
        {"a second height: red and yellow, and the earlier marker",
         "1 RET 170 RET DOWN RET 65 RET 1 160 RET",
         {},
         {},
         Screen::check,
         choosing({"Broca: index 20.37 % (red: too heavy), standard weight 54.00 kg.",
                   "BMI: 25.39 (yellow: a little heavy), standard weight 56.32 kg.",
                   "Your marker on each chart at 160 cm, 65 kg: Broca red, BMI yellow; 1 earlier.",
                   check_on(1, "height"), check_keys})},
        {"the light side: Broca yellow, BMI red",
         "1 RET 155 RET 2 40 RET",
         {},
         {},
         Screen::check,
         choosing({"Broca: index -19.19 % (yellow: a little light), standard weight 49.50 kg.",
                   "BMI: 16.65 (red: too light), standard weight 52.85 kg.",
                   "Your marker on each chart at 155 cm, 40 kg: Broca yellow, BMI red.", check_on(2, "weight"),
                   check_keys})},
        {"typing over a longer value: its last digit stays until RETURN",
         "1 RET 170 RET RET 99",
         {},
         {},
         Screen::height_entry,
         entry({typing_height, "Typed so far: 99; the \"0\" after it is left from before, gone at RETURN.",
                "Weight not given yet.", entry_keys})},
        {"an entry again: the field shows the value taken before",
         "1 RET 170 RET RET",
         {},
         {},
         Screen::height_entry,
         entry({typing_height, "Typed so far: nothing; the field shows the last value, 170, until you type.",
                "Weight not given yet.", entry_keys})},
        {"a refused height, said first, until typing starts",
         "1 RET 250 RET",
         {},
         {},
         Screen::height_entry,
         entry({"250 cm is outside 100 to 200: refused; type the height again.", typing_height,
                "Typed so far: nothing; the field shows the last value, 250, until you type.", "Weight not given yet.",
                entry_keys})},
        {"a height of 100 refused, and a text read as 0",
         "1 RET 100 RET",
         {},
         {},
         Screen::height_entry,
         entry({"100 cm is not over 100: refused; type the height again.", typing_height,
                "Typed so far: nothing; the field shows the last value, 100, until you type.", "Weight not given yet.",
                entry_keys})},
        {"a text refused as a height",
         "1 RET abc RET",
         {},
         {},
         Screen::height_entry,
         entry({"\"abc\" (read as 0 cm) is outside 100 to 200: refused; type the height again.", typing_height,
                "Typed so far: nothing; the field shows the last value, abc, until you type.", "Weight not given yet.",
                entry_keys})},
        {"a refused weight before the results still shown",
         "1 RET 170 RET 2 65 RET 2 201 RET",
         {},
         {},
         Screen::weight_entry,
         entry({"201 kg is outside 0 to 200: refused; type the weight again.",
                "Broca: index 3.17 % (green: very nice!), standard weight 63.00 kg.",
                "BMI: 22.49 (green: very nice!), standard weight 63.58 kg.",
                "Your marker on each chart at 170 cm, 65 kg: Broca green, BMI green.", typing_weight,
                "Typed so far: nothing; the field shows the last value, 201, until you type.", "Height 170 cm.",
                entry_keys})},
        {"texts the program reads as other numbers; typing beside results",
         "1 RET 175.9 RET 2 65636 RET 2 6",
         {},
         {},
         Screen::weight_entry,
         entry({"Broca: index 48.15 % (red: too heavy), standard weight 67.50 kg.",
                "BMI: 32.65 (red: too heavy), standard weight 67.38 kg.",
                "Your marker on each chart at 175 cm, 100 kg: Broca red, BMI red.", typing_weight,
                "Typed so far: 6; the \"5636\" after it is left from before, gone at RETURN.",
                "Height \"175.9\" (read as 175 cm).", entry_keys})},
        {"a weight of 0: the last results and their marker stay, and it is said why",
         "1 RET 170 RET 2 65 RET 2 0 RET",
         {},
         {},
         Screen::check,
         choosing({"A weight of 0 rates nothing: the results are still those of 170 cm, 65 kg.",
                   "Broca: index 3.17 % (green: very nice!), standard weight 63.00 kg.",
                   "BMI: 22.49 (green: very nice!), standard weight 63.58 kg.",
                   "Your marker on each chart at 170 cm, 65 kg: Broca green, BMI green.", check_on(2, "weight"),
                   "Height 170 cm, weight 0 kg.", check_keys})},
        {"a weight of 0 before any result",
         "1 RET 170 RET 2 0 RET",
         {},
         {},
         Screen::check,
         choosing({"A weight of 0 rates nothing.", check_on(2, "weight"), "Height 170 cm, weight 0 kg.", check_keys})},
        {"a long index's tail left on the screen is no part of the next",
         "1 RET 101 RET 2 200 RET 2 1 RET",
         {},
         {},
         Screen::check,
         choosing({"Broca: index 11.11 % (yellow: a little heavy), standard weight 0.90 kg.",
                   "BMI: 0.98 (red: too light), standard weight 22.44 kg.",
                   "Your marker on each chart at 101 cm, 1 kg: Broca yellow, BMI red; 1 earlier.",
                   check_on(2, "weight"), check_keys})},
        {"markers side by side are told apart",
         "1 RET 170 RET 2 65 RET 2 66 RET 1 171 RET 2 67 RET 1 172 RET 2 68 RET",
         {},
         {},
         Screen::check,
         choosing({"Broca: index 4.94 % (green: very nice!), standard weight 64.80 kg.",
                   "BMI: 22.99 (green: very nice!), standard weight 65.08 kg.",
                   "Your marker on each chart at 172 cm, 68 kg: Broca green, BMI green; 4 earlier.",
                   check_on(2, "weight"), check_keys})},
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

// Each row gets a fresh machine and a run from the program's start, so no marker or typed value
// carries over to the next. EXPECT lets the remaining rows run after one has failed.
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
    // The empty faults and stop are written out only to reach the colours argument. At 200 cm the
    // standard weight is 90 kg, so 108 kg gives 18 / 90 = 20.00 %, and the BMI is 108 / 4 = 27.00:
    // one marker yellow and the other red in the same run.
    Session run("1 RET 200 RET 2 108 RET", {}, {}, 8);
    const Gloss g = gloss::gloss_of(run.m);
    // Stops the test before the three lines below are indexed in a shorter list.
    ASSERT_GE(g.lines.size(), 3u);
    EXPECT_EQ(g.lines[0], "Broca: index 20.00 % (yellow: a little heavy), standard weight 90.00 kg.");
    EXPECT_EQ(g.lines[1], "BMI: 27.00 (red: too heavy), standard weight 88.00 kg.");
    EXPECT_EQ(g.lines[2], "Your marker on each chart at 200 cm, 108 kg: Broca yellow, BMI red.");
}

// A whole session of many screens: every gloss within its limits, and
// reading the screen changes nothing on it.
TEST(Gloss, StaysWithinItsLimitsAndChangesNothing) {
    // Goes through refused heights and weights, a weight of 0, an overlong value, a text for a
    // number, several results, and back through the menu to the farewell, so that long and unusual
    // lines come up.
    Session run(
        "DOWN UP 1 RET 250 RET 100 RET 200 RET DOWN RET 201 RET 0 RET UP RET 123456789 RET 150 RET 2 abc RET "
        "2 65 RET 1 101 RET 2 200 RET 3 DOWN 2");
    // Without this, a run that ended early would leave few glosses or none, and the loop below
    // would pass having checked nothing.
    ASSERT_GT(run.pump.seen.size(), 15u);
    for (const Gloss& g : run.pump.seen) {
        EXPECT_NE(g.screen, Screen::none);
        EXPECT_LE(g.lines.size(), gloss::max_lines);
        for (const std::string& line : g.lines) {
            // size() counts bytes, which are columns only because the next check holds each line
            // to printable ASCII.
            EXPECT_LE(line.size(), gloss::max_columns) << line;
            // Bytes from 0x80 up fail whether char is signed or not: they are either negative or
            // above 0x7E.
            for (char ch : line) EXPECT_TRUE(ch >= 0x20 && ch <= 0x7E) << line;
        }
    }
    const std::uint64_t text = run.m.text.generation(), graphics = run.m.graphics.generation();
    // The result is dropped on purpose; only what the call does to the two generations matters
    // here.
    gloss::gloss_of(run.m);
    EXPECT_EQ(run.m.text.generation(), text);
    EXPECT_EQ(run.m.graphics.generation(), graphics);
}

// The follower is given three different machines in turn, which shows that its answer depends on
// what the screen says and not on which machine it is shown.
TEST(Gloss, FollowerSaysWhenTheLinesChange) {
    machine::Machine m;
    EXPECT_EQ(gloss::gloss_of(m), Gloss{});  // a blank screen says nothing
    gloss::GlossFollower follower;
    // A new follower already holds the empty gloss, so a blank screen is no change.
    EXPECT_FALSE(follower.follow(m));
    Session menu("");
    EXPECT_TRUE(follower.follow(menu.m));
    EXPECT_EQ(follower.gloss().screen, Screen::menu);
    EXPECT_FALSE(follower.follow(menu.m));  // nothing changed
    // Still the main menu, with only its first line different: one changed line is enough for
    // follow() to return true.
    Session down("DOWN");
    EXPECT_TRUE(follower.follow(down.m));
    EXPECT_EQ(follower.gloss().lines[0], "Main menu: \"Obesity check: Muniro-kun's menu\". On item 2: quit.");
}

// A number as the result fields print it ("%4.2f"), at the start of what a
// field's cells hold: the tail of a longer value printed before is no part
// of it, and anything else is no number.
TEST(Gloss, PrintedNumbers) {
    // An empty text marks cells that hold no number, and the value beside it is then not looked
    // at. The accepted form is an optional minus, at least one digit, a point and two decimals:
    // "0.98222" gives 0.98, while "3.1" is a decimal short and "-.50" has no digit before the
    // point.
    const struct {
        const char* cells;
        std::optional<std::string> text;
        double value;
    } cases[] = {
        {"3.17", "3.17", 3.17},    {"-19.19", "-19.19", -19.19}, {"22122.22", "22122.22", 22122.22},
        {"0.98222", "0.98", 0.98}, {"-0.00", "-0.00", 0.0},      {"63.00Kg", "63.00", 63.0},
        {"", std::nullopt, 0},     {"-", std::nullopt, 0},       {"-.50", std::nullopt, 0},
        {"3.1", std::nullopt, 0},  {"17", std::nullopt, 0},      {"3.x7", std::nullopt, 0},
        {"abc", std::nullopt, 0},  {"--1.00", std::nullopt, 0},
    };
    for (const auto& c : cases) {
        const std::optional<gloss::Printed> p = gloss::printed_number(c.cells);
        // Fatal, because the lines below dereference both optionals once p is known to hold a
        // number.
        ASSERT_EQ(p.has_value(), c.text.has_value()) << '"' << c.cells << '"';
        if (!p) continue;
        EXPECT_EQ(p->text, *c.text) << c.cells;
        // Negative zero equals zero in this comparison, so "-0.00" passes against 0.0.
        EXPECT_DOUBLE_EQ(p->value, c.value) << c.cells;
    }
}

// Where the program puts a marker: the fraction dropped, on both charts.
TEST(Gloss, ChartPointsAreThePrograms) {
    // The points fit x = left + (height - 100) * 1.5 and y = 370 - weight * 0.75. For 171 cm that
    // is 50 + 106.5 = 156.5, and for 66 kg 370 - 49.5 = 320.5; these two rows tell dropping the
    // fraction from rounding, which would give 157 and 321. The rows at 200 cm and at 0 kg come to
    // whole numbers at the charts' edges.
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
        // The last argument is the x of the chart's 100 cm edge, 50 for Broca and 250 for BMI, so
        // the two points of a row differ by 200 in x and share their y.
        EXPECT_EQ(gloss::chart_point(c.height, c.weight, 50), c.broca) << c.height << " cm, " << c.weight << " kg";
        EXPECT_EQ(gloss::chart_point(c.height, c.weight, 250), c.bmi) << c.height << " cm, " << c.weight << " kg";
    }
}

}  // namespace
