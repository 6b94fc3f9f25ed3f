// The check screen: its static layout and charts, and the dialogue on it.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "check/check.h"
#include "help_panel_texts.h"
#include "machine/keys.h"
#include "machine/machine.h"
#include "machine/sjis.h"
#include "machine_harness.h"
#include "platform/binding.h"

namespace {

namespace keys = machine::keys;

std::uint16_t key(char c) { return *keys::for_char(c); }

// What the screen showed each time the program waited for a key.
struct Seen {
    int col, row;
    std::string panel_top;  // first line of the help panel, UTF-8
    std::size_t tones;      // tone changes so far
};

// Keys on a virtual clock; running out of them stops the program. Notes
// what the screen shows at every wait for a key, and records the speaker.
class RecordingPump : public machine::KeyPump {
public:
    explicit RecordingPump(machine::Machine& m) : KeyPump(-1), logged(m.speaker.subscribe(tones)) {}

    std::vector<Seen> seen;
    machine::ToneLog tones;
    machine::SpeakerSubscription logged;

protected:
    void before_key(machine::Machine& m) override {
        std::string panel;
        for (const auto& ch : machine::decode_row(m.text, 14))
            if (ch.col >= 55) panel += machine::utf8_encode(ch.cp);
        while (!panel.empty() && panel.back() == ' ') panel.pop_back();
        seen.push_back({m.text.cursor_col(), m.text.cursor_row(), panel, tones.changes().size()});
    }
};

// The screen a fresh check screen shows, built from its layout independently
// of the program: cell bytes and attributes, and the graphics plane.
struct Picture {
    std::array<std::array<machine::Cell, 80>, 25> cells{};
    std::unique_ptr<machine::GraphicsPlane> graphics = std::make_unique<machine::GraphicsPlane>();

    void put(int col, int row, const char* utf8, std::uint16_t attr) {
        const std::string s = test::sjis(utf8);
        for (std::size_t i = 0; i < s.size(); ++i)
            cells[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(col - 1) + i] = {
                static_cast<std::uint8_t>(s[i]), attr, machine::CellKind::single};
    }
};

struct Placed {
    int col, row;
    const char* text;
};

const Placed layout_texts[] = {
    {4, 4, "1  身長"},
    {4, 6, "2  体重"},
    {4, 8, "3  終了"},
    {22, 4, " cm"},
    {22, 6, " Kg"},
    {27, 3, "****ブローカー変法*****************"},
    {10, 13, "ブローカー変法"},
    {27, 4, "  正常 ±10%　太りすぎ 20 %以上  痩せすぎ ｰ20%以下"},
    {27, 5, "あなたの肥満度指数       %"},
    {54, 5, "標準体重は       Kg です。"},
    {27, 7, "****ＢＭＩ（Body Mass Index）法****"},
    {37, 13, "ＢＭＩ法"},
    {27, 8, "  正常 20-24  太りすぎ 26.5以上  痩せすぎ 19.0以下"},
    {27, 9, "あなたの肥満度指数      "},
    {54, 9, "標準体重は       Kg です。"},
    {27, 14, "200Kg"},
    {27, 23, "  0Kg"},
    {2, 14, "200Kg"},
    {2, 23, "  0Kg"},
    {6, 24, "100cm"},
    {24, 24, "200cm"},
    {31, 24, "100cm"},
    {49, 24, "200cm"},
};

// A BMI limit curve: weight = BMI x (h / 100)^2 in pixels above the baseline,
// 0.75 pixels a kilogram; the factor 0.75 x BMI as the fraction num / den.
struct Curve {
    long num, den;
};
const Curve curves[] = {{57, 4}, {15, 1}, {18, 1}, {159, 8}};  // BMI 19, 20, 24, 26.5

int curve_y(const Curve& k, long h) { return 370 - static_cast<int>(k.num * h * h / (k.den * 10000)); }

Picture fresh_check_screen() {
    Picture p;
    p.put(1, 1, "肥満度チェック　ムニロ君　チェックしましょ！", 0x02);
    for (const Placed& t : layout_texts) p.put(t.col, t.row, t.text, 0x0F);
    for (const test::PanelLine& l : test::general_help) p.put(55, l.row, l.text, l.attr);

    machine::GraphicsPlane& g = *p.graphics;
    g.open();
    g.set_colour(3);
    g.rectangle(95, 48, 167, 64);
    g.rectangle(95, 80, 167, 96);
    g.rectangle(50, 220, 200, 370);
    g.set_colour(5);
    // 120, 110, 90 and 80 % of the Broca standard weight at 200 cm, 90 kg,
    // the fraction of the pixel row dropped.
    for (int percent : {120, 110, 90, 80}) g.line(50, 370, 200, (370 * 10000 - 75 * percent * 90) / 10000);
    g.set_colour(3);
    g.rectangle(250, 220, 400, 370);
    g.set_colour(5);
    for (long h = 100; h <= 196; h += 2)
        for (const Curve& k : curves) {
            const int x = 250 + static_cast<int>(3 * (h - 100) / 2);
            g.line(x, curve_y(k, h), x + 4, curve_y(k, h + 2));
        }
    g.set_colour(2);
    g.rectangle(430, 206, 638, 386);
    return p;
}

class CheckMain : public ::testing::Test {
protected:
    CheckMain() : binding_(m, pump) {}

    // Runs the check screen on these keys; nothing when it is still waiting
    // for more when they run out.
    std::optional<int> run(std::initializer_list<std::uint16_t> ks) {
        pump.press(ks);
        try {
            return himando::check_main();
        } catch (const machine::HostStop&) {
            return std::nullopt;
        }
    }

    std::vector<std::uint16_t> typed(const std::string& s) {
        std::vector<std::uint16_t> out;
        for (char c : s) out.push_back(key(c));
        return out;
    }

    void expect_text_plane(const Picture& want) {
        for (int r = 1; r <= 25; ++r)
            for (int c = 1; c <= 80; ++c) {
                const machine::Cell& got = m.text.at(c, r);
                const machine::Cell& exp = want.cells[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)];
                EXPECT_EQ(got.byte, exp.byte) << "cell " << c << "," << r;
                EXPECT_EQ(got.attr, exp.attr) << "cell " << c << "," << r;
            }
    }

    // Every pixel; reports the first few that differ.
    void expect_graphics(const machine::GraphicsPlane& want) {
        int wrong = 0;
        for (int y = 0; y < 400; ++y)
            for (int x = 0; x < 640; ++x)
                if (m.graphics.pixel(x, y) != want.pixel(x, y) && ++wrong <= 5)
                    ADD_FAILURE() << "pixel " << x << "," << y << " is " << int(m.graphics.pixel(x, y)) << ", not "
                                  << int(want.pixel(x, y));
        EXPECT_EQ(wrong, 0);
    }

    std::string cells(int r, int first, int last) const {
        std::string s;
        for (const auto& ch : machine::decode_row(m.text, r))
            if (ch.col >= first && ch.col <= last) s += machine::utf8_encode(ch.cp);
        return s;
    }

    machine::Machine m;
    RecordingPump pump{m};

private:
    pc98::Binding binding_;
};

TEST_F(CheckMain, ChartCheckValues) {
    // The independent curve formula against the table of check values.
    struct Row {
        long h;
        int x;
        int y[4][2];
    };
    const Row rows[] = {
        {100, 250, {{356, 356}, {355, 355}, {352, 352}, {351, 350}}},
        {150, 325, {{338, 338}, {337, 336}, {330, 329}, {326, 325}}},
        {170, 355, {{329, 328}, {327, 326}, {318, 317}, {313, 312}}},
        {196, 394, {{316, 315}, {313, 312}, {301, 300}, {294, 293}}},
    };
    for (const Row& r : rows)
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(250 + 3 * (r.h - 100) / 2, r.x);
            EXPECT_EQ(curve_y(curves[i], r.h), r.y[i][0]) << r.h << " curve " << i;
            EXPECT_EQ(curve_y(curves[i], r.h + 2), r.y[i][1]) << r.h << " curve " << i;
        }

    ASSERT_EQ(run({}), std::nullopt);
    // The first segments of the 19, 20 and 24 curves are level; 26.5 falls a pixel.
    for (int x = 250; x <= 254; ++x) {
        EXPECT_EQ(m.graphics.pixel(x, 356), 5) << x;
        EXPECT_EQ(m.graphics.pixel(x, 355), 5) << x;
        EXPECT_EQ(m.graphics.pixel(x, 352), 5) << x;
    }
    EXPECT_EQ(m.graphics.pixel(250, 351), 5);
    EXPECT_EQ(m.graphics.pixel(254, 350), 5);
    // Every curve ends at x = 398, inside the frame's right side.
    for (const Curve& k : curves) EXPECT_EQ(m.graphics.pixel(398, curve_y(k, 198)), 5);
    for (int y = 221; y < 370; ++y) EXPECT_EQ(m.graphics.pixel(399, y), 0) << y;
    // The Broca lines run from the bottom-left corner onto the right side.
    EXPECT_EQ(m.graphics.pixel(50, 370), 5);
    for (int y : {289, 295, 309, 316}) EXPECT_EQ(m.graphics.pixel(200, y), 5) << y;
    EXPECT_EQ(m.graphics.pixel(200, 296), 3);
    EXPECT_EQ(m.graphics.pixel(200, 310), 3);
}

TEST_F(CheckMain, SetUpDrawsTheWholeStaticScreen) {
    ASSERT_EQ(run({}), std::nullopt);
    const Picture want = fresh_check_screen();
    expect_text_plane(want);
    expect_graphics(*want.graphics);

    EXPECT_TRUE(m.graphics.is_open());
    EXPECT_EQ(m.text.cursor_col(), 4);
    EXPECT_EQ(m.text.cursor_row(), 4);
    EXPECT_EQ(m.text.cursor_shape(), 1);
    EXPECT_EQ(m.text.window().left, 1);
    EXPECT_EQ(m.text.window().top, 1);
    EXPECT_EQ(m.text.window().right, 80);
    EXPECT_EQ(m.text.window().bottom, 25);
    EXPECT_EQ(m.text.attr(), 0x0F);
    EXPECT_TRUE(pump.tones.changes().empty());
    ASSERT_EQ(pump.seen.size(), 1u);  // one wait, for the first key
}

TEST_F(CheckMain, MovesWrapAroundAndOtherKeysOnlyPutTheCursorBack) {
    struct Case {
        const char* name;
        std::vector<std::uint16_t> keys;
        std::vector<int> rows;  // cursor row at each wait after the first
    };
    const Case cases[] = {
        {"down through the list and round", {keys::down, keys::down, keys::down, keys::down}, {6, 8, 4, 6}},
        {"up from item 1 goes to item 3", {keys::up, keys::up, keys::up, keys::up}, {8, 6, 4, 8}},
        {"up and down", {keys::down, keys::up, keys::up, keys::down}, {6, 4, 8, 4}},
        {"ESC, TAB, HELP, left and right",
         {keys::down, keys::esc, keys::tab, keys::help, keys::left, keys::right},
         {6, 6, 6, 6, 6, 6}},
        {"digits 4 to 9",
         {keys::up, key('4'), key('5'), key('6'), key('7'), key('8'), key('9')},
         {8, 8, 8, 8, 8, 8, 8}},
        {"keypad 4 to 9 and 0",
         {keys::keypad(4), keys::keypad(7), keys::keypad(9), keys::keypad(0), key('0')},
         {4, 4, 4, 4, 4}},
        {"keys without a command",
         {keys::down, key('a'), key('.'), keys::space, keys::bs, keys::function(1), keys::del, 0x0082},
         {6, 6, 6, 6, 6, 6, 6, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m.text.reset();
        pump.seen.clear();
        pump.replace({c.keys.begin(), c.keys.end()});
        try {
            himando::check_main();
            ADD_FAILURE() << "left the check screen";
        } catch (const machine::HostStop&) {
        }
        ASSERT_EQ(pump.seen.size(), c.rows.size() + 1);
        for (std::size_t i = 0; i < c.rows.size(); ++i) {
            EXPECT_EQ(pump.seen[i + 1].col, 4) << "after key " << i;
            EXPECT_EQ(pump.seen[i + 1].row, c.rows[i]) << "after key " << i;
            EXPECT_EQ(pump.seen[i + 1].panel_top, "      vaved") << "after key " << i;
        }
        // Nothing but the cursor moved: the screen is the fresh one.
        const Picture want = fresh_check_screen();
        expect_text_plane(want);
        expect_graphics(*want.graphics);
        EXPECT_TRUE(pump.tones.changes().empty());
    }
}

TEST_F(CheckMain, LeavesOnItemThreeFromAnywhere) {
    struct Case {
        const char* name;
        std::vector<std::uint16_t> keys;
    };
    const Case cases[] = {
        {"digit 3 on item 1", {key('3')}},         {"digit 3 on item 2", {keys::down, key('3')}},
        {"keypad 3", {keys::keypad(3)}},           {"RETURN on item 3", {keys::down, keys::down, keys::ret}},
        {"up then RETURN", {keys::up, keys::ret}}, {"ESC does not leave", {keys::esc, key('3')}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m.text.reset();
        m.text.set_cursor_shape(0);
        pump.replace({c.keys.begin(), c.keys.end()});
        pump.seen.clear();
        std::optional<int> result;
        try {
            result = himando::check_main();
        } catch (const machine::HostStop&) {
        }
        ASSERT_EQ(result, 0);
        EXPECT_EQ(pump.seen.size(), c.keys.size());  // every key taken, no more asked for
        EXPECT_FALSE(m.graphics.is_open());
        EXPECT_EQ(m.text.cursor_shape(), 1);
        // The text screen is left as it was; the menu clears it.
        EXPECT_EQ(cells(1, 1, 44), "肥満度チェック　ムニロ君　チェックしましょ！");
        EXPECT_EQ(cells(14, 55, 80), "      vaved               ");
        EXPECT_EQ(m.text.cursor_row(), 8);
    }
}

// One machine per case, for cases that read the speaker's log from its start.
struct Session {
    machine::Machine m;
    RecordingPump pump{m};
    pc98::Binding binding{m, pump};

    // Runs the check screen on the keys; nothing when it is waiting for more.
    std::optional<int> run(const std::vector<std::uint16_t>& ks) {
        pump.replace(ks);
        try {
            return himando::check_main();
        } catch (const machine::HostStop&) {
            return std::nullopt;
        }
    }

    std::string cells(int r, int first, int last) const {
        std::string s;
        for (const auto& ch : machine::decode_row(m.text, r))
            if (ch.col >= first && ch.col <= last) s += machine::utf8_encode(ch.cp);
        return s;
    }
};

std::vector<std::uint16_t> keys_of(std::initializer_list<std::uint16_t> first, const std::string& typed,
                                   std::initializer_list<std::uint16_t> last = {keys::ret}) {
    std::vector<std::uint16_t> out(first);
    for (char c : typed) out.push_back(key(c));
    out.insert(out.end(), last.begin(), last.end());
    return out;
}

const std::vector<machine::ToneChange> one_beep = {{0, 500}, {50, 0}, {70, 800}, {120, 0}};

bool same_tones(const std::vector<machine::ToneChange>& got, const std::vector<machine::ToneChange>& want) {
    if (got.size() != want.size()) return false;
    for (std::size_t i = 0; i < got.size(); ++i)
        if (got[i].ms != want[i].ms || got[i].hz != want[i].hz) return false;
    return true;
}

std::string tones(const std::vector<machine::ToneChange>& log) {
    std::string s;
    for (const auto& t : log) s += "(" + std::to_string(t.ms) + ", " + std::to_string(t.hz) + ") ";
    return s;
}

TEST(CheckDialogue, RangeOfEachEntryWithTheErrorBeep) {
    struct Case {
        const char* name;
        std::uint16_t select;  // key that starts the entry from item 1
        const char* typed;
        bool accepted;
    };
    const Case cases[] = {
        {"height 100", keys::ret, "100", false},
        {"height 101", keys::ret, "101", true},
        {"height 200", key('1'), "200", true},
        {"height 201", keys::ret, "201", false},
        {"empty height", keys::ret, "", false},
        {"height 65706 wraps to 170", keys::keypad(1), "65706", true},
        {"height 32868 wraps below zero", keys::ret, "32868", false},
        {"weight 0", key('2'), "0", true},
        {"weight 200", key('2'), "200", true},
        {"weight 201", key('2'), "201", false},
        {"empty weight", keys::keypad(2), "", true},
        {"weight 40000 wraps below zero", key('2'), "40000", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = std::make_unique<Session>();
        ASSERT_EQ(s->run(keys_of({c.select}, c.typed)), std::nullopt);
        const int row = c.select == key('2') || c.select == keys::keypad(2) ? 6 : 4;
        const Seen& last = s->pump.seen.back();
        // The entry shows the input help from its start.
        const Seen& entry = s->pump.seen[1];
        EXPECT_EQ(entry.panel_top, "身長の入力");
        EXPECT_EQ(entry.col, 13);
        EXPECT_EQ(entry.row, row);
        if (c.accepted) {
            EXPECT_TRUE(s->pump.tones.changes().empty()) << tones(s->pump.tones.changes());
            EXPECT_EQ(last.col, 4);
            EXPECT_EQ(last.row, row);
            EXPECT_EQ(last.panel_top, "      vaved");
        } else {
            // The beep, then a new entry in the same field with the input help
            // still shown and the rejected text still in the field.
            EXPECT_TRUE(same_tones(s->pump.tones.changes(), one_beep)) << tones(s->pump.tones.changes());
            EXPECT_EQ(last.col, 13);
            EXPECT_EQ(last.row, row);
            EXPECT_EQ(last.panel_top, "身長の入力");
            EXPECT_EQ(s->cells(row, 13, 21), (std::string(c.typed) + "         ").substr(0, 9));
            EXPECT_EQ(s->m.text.at(13, row).attr, 0x0F);
        }
        // Neither value leads to an evaluation on its own.
        EXPECT_EQ(s->cells(5, 46, 51), "      ");
        EXPECT_EQ(s->cells(9, 46, 50), "     ");
    }
}

TEST(CheckDialogue, EveryRejectionBeepsAgainUntilAValueFits) {
    Session s;
    std::vector<std::uint16_t> ks = keys_of({keys::ret}, "100");
    for (const char* v : {"201", "0", "150"}) {
        const auto more = keys_of({}, v);
        ks.insert(ks.end(), more.begin(), more.end());
    }
    ASSERT_EQ(s.run(ks), std::nullopt);
    std::vector<machine::ToneChange> want;
    for (std::uint64_t t : {0, 140, 280})
        for (const auto& b : one_beep) want.push_back({t + b.ms, b.hz});
    EXPECT_TRUE(same_tones(s.pump.tones.changes(), want)) << tones(s.pump.tones.changes());
    // Every wait until the value fits shows the input help.
    for (std::size_t i = 1; i + 1 < s.pump.seen.size(); ++i) EXPECT_EQ(s.pump.seen[i].panel_top, "身長の入力") << i;
    EXPECT_EQ(s.pump.seen.back().panel_top, "      vaved");
    EXPECT_EQ(s.cells(4, 13, 22), "150       ");
    EXPECT_EQ(s.m.now_ms(), 420u);
}

TEST(CheckDialogue, AfterAnEntryTheSameItemStaysCurrent) {
    Session s;
    // Weight by its digit from item 1, then down goes on from item 2.
    ASSERT_EQ(s.run(keys_of({key('2')}, "65", {keys::ret, keys::down, keys::up, keys::up})), std::nullopt);
    const auto& seen = s.pump.seen;
    ASSERT_GE(seen.size(), 4u);
    EXPECT_EQ(seen[seen.size() - 4].row, 6);  // back on item 2 after the entry
    EXPECT_EQ(seen[seen.size() - 3].row, 8);
    EXPECT_EQ(seen[seen.size() - 2].row, 6);
    EXPECT_EQ(seen[seen.size() - 1].row, 4);
}

TEST(CheckDialogue, ComingBackStartsFromNothing) {
    Session s;
    ASSERT_EQ(
        s.run(keys_of({keys::ret}, "170", {keys::ret, keys::down, keys::ret, key('6'), key('5'), keys::ret, key('3')})),
        0);
    EXPECT_FALSE(s.m.graphics.is_open());

    // A fresh screen: no markers, no results, no values.
    ASSERT_EQ(s.run({}), std::nullopt);
    const Picture want = fresh_check_screen();
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 640; ++x)
            ASSERT_EQ(s.m.graphics.pixel(x, y), want.graphics->pixel(x, y)) << "pixel " << x << "," << y;
    for (int r = 1; r <= 25; ++r)
        for (int c = 1; c <= 80; ++c) {
            ASSERT_EQ(s.m.text.at(c, r).byte, want.cells[r - 1][c - 1].byte) << "cell " << c << "," << r;
            ASSERT_EQ(s.m.text.at(c, r).attr, want.cells[r - 1][c - 1].attr) << "cell " << c << "," << r;
        }

    // The height of the first visit is gone: a weight alone evaluates nothing.
    ASSERT_EQ(s.run(keys_of({keys::down, keys::ret}, "65")), std::nullopt);
    EXPECT_EQ(s.cells(6, 13, 14), "65");
    EXPECT_EQ(s.cells(5, 46, 51), "      ");
    EXPECT_EQ(s.cells(5, 65, 70), "      ");
    EXPECT_EQ(s.cells(9, 46, 50), "     ");
    EXPECT_EQ(s.cells(9, 65, 69), "     ");
}

}  // namespace
