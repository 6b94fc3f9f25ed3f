// The measurement entry field: editing, the cells it leaves, the conversion.
#include <string>
#include <vector>

#include "input/input.h"
#include "machine/keys.h"
#include "machine_harness.h"
#include "platform/console.h"

namespace {

namespace keys = machine::keys;

// in_value leaves this attribute on the field and on the text plane once RETURN ends an entry.
constexpr std::uint16_t white = 0x0F;
// The attribute an open entry is drawn in; the text plane keeps it until RETURN, so a stopped edit
// can be told from a finished one.
constexpr std::uint16_t entry = 0x203;

// Typed text on the main keyboard, then any named keys.
std::vector<std::uint16_t> typed(const std::string& text) {
    std::vector<std::uint16_t> out;
    // The result of for_char is dereferenced unchecked, so text may hold only characters that have
    // a key on the main keyboard. Other codes, such as the Shift JIS halves, are put in as raw
    // numbers.
    for (char c : text) out.push_back(*keys::for_char(c));
    return out;
}

// Joins key lists so that a case reads in typing order: typed("12") + bs + ret gives four keys.
// The left list is taken by value and extended, so the shared ret and bs stay unchanged.
std::vector<std::uint16_t> operator+(std::vector<std::uint16_t> a, const std::vector<std::uint16_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::vector<std::uint16_t> ret{keys::ret};
const std::vector<std::uint16_t> bs{keys::bs};

// Tests run in_value directly on the bound machine: keys go in through the pump, and results are
// read from the text plane.
class EntryField : public test::MachineTest {
protected:
    // The height field of the check screen, columns 13-22 of row 4.
    static constexpr int sx = 13;
    static constexpr int fy = 4;

    // Replaces what is queued instead of adding to it, so a key left unread by one case can't leak
    // into the next.
    void feed(const std::vector<std::uint16_t>& k) { pump.replace(k); }

    // Types keys that do not end the entry and stops there, to look at the field.
    void edit(const std::vector<std::uint16_t>& k) {
        feed(k);
        // With no RETURN in k, in_value asks for another key after the last one, and the empty
        // pump throws HostStop. The text plane then still shows the entry half done. A RETURN in k
        // would let in_value return and fail this check.
        EXPECT_THROW(himando::in_value(100, sx, fy), machine::HostStop);
    }

    // Ten columns, 13 to 22, both ends included: nine characters at most, plus the cell after
    // them.
    std::string field() const { return cells(fy, sx, sx + 9); }
};

struct Entry {
    const char* name;
    std::vector<std::uint16_t> keys;  // ending in RETURN
    const char* text;                 // shown again after RETURN
    float value;
};

TEST_F(EntryField, ConvertsTheTextAndShowsItPlain) {
    // The value comes from the leading digits alone, wrapped to a signed 16-bit number, while the
    // text is shown as typed. So 65706 - 65536 gives 170, and 40000 - 65536 gives -25536. For
    // 123456789 the remainder by 65536 is 52501, which wraps to -13035.
    const Entry cases[] = {
        {"return first", ret, "", 0.0f},
        {"whole number", typed("170") + ret, "170", 170.0f},
        {"decimal point ends the number", typed("170.5") + ret, "170.5", 170.0f},
        {"letters after digits", typed("65kg") + ret, "65kg", 65.0f},
        {"letters first", typed("kg65") + ret, "kg65", 0.0f},
        {"lone point", typed(".") + ret, ".", 0.0f},
        {"leading zeros", typed("0065") + ret, "0065", 65.0f},
        {"capitals", typed("ABC12") + ret, "ABC12", 0.0f},
        {"wraps to 170", typed("65706") + ret, "65706", 170.0f},
        {"wraps to 150", typed("65686") + ret, "65686", 150.0f},
        {"largest", typed("32767") + ret, "32767", 32767.0f},
        {"wraps negative", typed("32768") + ret, "32768", -32768.0f},
        {"40000", typed("40000") + ret, "40000", -25536.0f},
        {"100000", typed("100000") + ret, "100000", -31072.0f},
        {"nine digits", typed("999999999") + ret, "999999999", -13825.0f},
        {"tenth digit dropped", typed("1234567890") + ret, "123456789", -13035.0f},
        {"backspace", typed("12") + bs + ret, "1", 1.0f},
        {"backspace to empty and on", typed("7") + bs + bs + bs + typed("5") + ret, "5", 5.0f},
        {"full field backspace and retype", typed("123456789") + bs + typed("0") + ret, "123456780", -13044.0f},
        {"full field extra keys", typed("12345678") + typed("9xyz") + bs + typed("7") + ret, "123456787", -13037.0f},
        {"sign and blanks dropped",
         typed("-1 7+0") + std::vector<std::uint16_t>{keys::kp_minus, keys::tab, keys::esc} + ret, "170", 170.0f},
        {"keys without a character",
         typed("1") + std::vector<std::uint16_t>{keys::up, keys::left, keys::help, keys::function(1)} + typed("70") +
             ret,
         "170", 170.0f},
        {"Shift JIS halves", typed("6") + std::vector<std::uint16_t>{0x0082, 0x0041} + typed("5") + ret, "6A5", 6.0f},
    };
    for (const Entry& c : cases) {
        SCOPED_TRACE(c.name);
        m.text.reset();
        feed(c.keys + typed("9"));  // one key beyond RETURN, which must stay unread
        // An attribute that is neither white nor entry, so the checks for white below can pass
        // only if in_value sets it itself.
        pc98::textattr(0x20E);

        const float v = himando::in_value(100, sx, fy);

        // Exact comparison is fine here: a float holds every 16-bit integer without rounding.
        EXPECT_EQ(v, c.value);
        EXPECT_EQ(pump.keys_left(), 1u);
        const std::string text = c.text;
        // Pads the expected text to the full ten cells, which also proves that nothing deleted or
        // dropped is left behind it.
        EXPECT_EQ(field(), text + std::string(10 - text.size(), ' '));
        for (int col = sx; col < sx + 10; ++col) EXPECT_EQ(attr(col, fy), white) << "col " << col;
        EXPECT_EQ(m.text.cursor_col(), sx + static_cast<int>(text.size()));
        EXPECT_EQ(m.text.cursor_row(), fy);
        EXPECT_EQ(m.text.attr(), white);
    }
}

struct Editing {
    const char* name;
    std::vector<std::uint16_t> keys;  // no RETURN
    const char* cells;                // the 10 cells of the field
    // Counts cells touched, not characters held: a backspace leaves its blanks in the entry
    // attribute. After "12" and BS, columns 13 to 15 are marked although only "1" remains.
    int reversed;                     // cells from sx shown in the entry attribute
    int cursor;                       // column
};

TEST_F(EntryField, EditingStates) {
    // Below nine characters the cursor stands after the text. The ninth keeps it on column 21, its
    // own cell, and one BS from there removes that character without moving the cursor; the next
    // BS moves it to column 20.
    const Editing cases[] = {
        {"nothing yet", {}, "          ", 0, sx},
        {"one character", typed("1"), "1         ", 1, sx + 1},
        {"partial", typed("170"), "170       ", 3, sx + 3},
        {"backspace blanks two cells", typed("12") + bs, "1         ", 3, sx + 1},
        {"backspace to empty", typed("1") + bs, "          ", 2, sx},
        {"backspace on empty", bs + bs, "          ", 0, sx},
        {"ninth character parks the cursor", typed("123456789"), "123456789 ", 9, sx + 8},
        {"full field takes no more", typed("1234567890ab"), "123456789 ", 9, sx + 8},
        {"full field backspace", typed("123456789") + bs, "12345678  ", 9, sx + 8},
        {"full again", typed("123456789") + bs + typed("x"), "12345678x ", 9, sx + 8},
        {"partial after full", typed("123456789") + bs + bs, "1234567   ", 9, sx + 7},
        {"dropped bytes write nothing", typed("5") + std::vector<std::uint16_t>{0x0082, keys::space, keys::down},
         "5         ", 1, sx + 1},
    };
    for (const Editing& c : cases) {
        SCOPED_TRACE(c.name);
        m.text.reset();
        edit(c.keys);
        EXPECT_EQ(field(), c.cells);
        // Checks all ten cells, so an attribute that spreads past the expected count is caught
        // too.
        for (int col = sx; col < sx + 10; ++col)
            EXPECT_EQ(attr(col, fy), col < sx + c.reversed ? entry : white) << "col " << col;
        EXPECT_EQ(m.text.cursor_col(), c.cursor);
        EXPECT_EQ(m.text.cursor_row(), fy);
        // Still the entry attribute, because edit stops before the RETURN that would put white
        // back.
        EXPECT_EQ(m.text.attr(), entry);
    }
}

TEST_F(EntryField, NewEntryOverwritesAnEarlierTextUntilReturn) {
    pc98::gotoxy(sx, fy);
    pc98::printf("25000");
    // Starting an entry does not clear the field: "17" covers only the first two cells of "25000",
    // and the rest keeps its text and its white attribute until RETURN.
    edit(typed("17"));
    EXPECT_EQ(field(), "17000     ");
    EXPECT_EQ(attr(sx + 1, fy), entry);
    EXPECT_EQ(attr(sx + 2, fy), white);

    feed(typed("17") + ret);
    // The value is 17, not 17000: it is made from the typed keys, not from what the cells show.
    EXPECT_EQ(himando::in_value(100, sx, fy), 17.0f);
    EXPECT_EQ(field(), "17        ");
}

TEST_F(EntryField, ReturnClearsExactlyTheTenCells) {
    pc98::gotoxy(sx - 1, fy);
    pc98::printf("XXXXXXXXXXXXX");  // columns 12-24
    feed(ret);
    EXPECT_EQ(himando::in_value(101, sx, fy), 0.0f);
    // Columns 13 to 22 are blanked, while the X in column 12 and those in 23 and 24 survive.
    // Clearing one cell too many or too few shows here.
    EXPECT_EQ(cells(fy, sx - 1, sx + 11), "X          XX");
}

TEST_F(EntryField, WeightFieldBehavesAlike) {
    feed(typed("65") + ret);
    EXPECT_EQ(himando::in_value(101, 13, 6), 65.0f);
    EXPECT_EQ(cells(6, 13, 22), "65        ");
    EXPECT_EQ(m.text.cursor_col(), 15);
    EXPECT_EQ(m.text.cursor_row(), 6);
}

// Only 100 and 101 are entry kinds. The neighbours 99 and 102 and the negated -100 guard against a
// loose comparison.
TEST_F(EntryField, OtherKindsReadNothingAndWriteNothing) {
    for (std::int16_t kind :
         {std::int16_t{0}, std::int16_t{1}, std::int16_t{99}, std::int16_t{102}, std::int16_t{-100}}) {
        SCOPED_TRACE(kind);
        feed(typed("170") + ret);
        pc98::gotoxy(4, 4);
        pc98::textattr(entry);
        // Taken after the cursor and attribute are set up, so a difference later could come only
        // from in_value.
        const std::uint64_t before = m.text.generation();

        EXPECT_EQ(himando::in_value(kind, sx, fy), 0.0f);

        EXPECT_EQ(pump.keys_left(), 4u);
        EXPECT_EQ(m.keyboard.keys_read(), 0u);
        EXPECT_EQ(m.text.generation(), before);
        EXPECT_EQ(m.text.cursor_col(), 4);
        // White even for these kinds, although entry was set just before: the attribute is put
        // back while cells, cursor and keys are left alone.
        EXPECT_EQ(m.text.attr(), white);
    }
}

TEST_F(EntryField, LineEditorReturnsItsBuffer) {
    // Filled beforehand, so the string comparison below also proves that get_key ends its text
    // with a terminator. The size of 10 leaves room for nine characters and that terminator.
    char buffer[10] = "---------";
    feed(typed("12.5") + ret);
    pc98::gotoxy(30, 10);
    EXPECT_EQ(himando::get_key(buffer, 10), buffer);
    EXPECT_STREQ(buffer, "12.5");
    EXPECT_EQ(cells(10, 30, 34), "12.5 ");
    EXPECT_EQ(attr(30, 10), white);  // edits in the attribute it finds
}

}  // namespace
