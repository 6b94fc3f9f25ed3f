// Key values to command codes.
#include <cstdint>
#include <map>
#include <string>

#include "input/input.h"
#include "machine/keys.h"
#include "machine_harness.h"

namespace {

class GetCursol : public test::MachineTest {
protected:
    int code_of(std::uint16_t key) {
        pump.replace({key});
        return himando::get_cursol();
    }
};

// Every key value that has a command code; all others give 0.
const std::map<std::uint16_t, int> command_keys = {
    {0x0131, 1},  {0x4A31, 1},  {0x0232, 2},  {0x4B32, 2},  {0x0333, 3},  {0x4C33, 3},  {0x0434, 4},
    {0x4634, 4},  {0x0535, 5},  {0x4735, 5},  {0x0636, 6},  {0x4836, 6},  {0x0737, 7},  {0x4237, 7},
    {0x0838, 8},  {0x4338, 8},  {0x0939, 9},  {0x4439, 9},  {0x3D00, 11}, {0x3A00, 12}, {0x3B00, 13},
    {0x3C00, 14}, {0x001B, 15}, {0x0F09, 16}, {0x3F00, 17}, {0x1C0D, 99},
};

TEST_F(GetCursol, EveryKeyValueGivesItsCommandCodeOrZero) {
    for (std::uint32_t v = 0; v <= 0xFFFF; ++v) {
        const auto key = static_cast<std::uint16_t>(v);
        const auto it = command_keys.find(key);
        ASSERT_EQ(code_of(key), it == command_keys.end() ? 0 : it->second) << std::hex << v;
    }
    EXPECT_EQ(m.keyboard.keys_read(), 0x10000u);  // one key per call
}

TEST_F(GetCursol, TheHostsKeysGiveTheTableCodes) {
    namespace keys = machine::keys;
    const struct {
        std::uint16_t key;
        int code;
        const char* what;
    } cases[] = {
        {keys::down, 11, "down"},
        {keys::up, 12, "up"},
        {keys::left, 13, "left"},
        {keys::right, 14, "right"},
        {keys::esc, 15, "ESC"},
        {keys::tab, 16, "TAB"},
        {keys::help, 17, "HELP"},
        {keys::ret, 99, "RETURN"},
        {*keys::for_char('5'), 5, "5"},
        {keys::keypad(5), 5, "keypad 5"},
        {*keys::for_char('1'), 1, "1"},
        {keys::keypad(9), 9, "keypad 9"},
        {*keys::for_char('0'), 0, "0"},
        {keys::keypad(0), 0, "keypad 0"},
        {keys::bs, 0, "BS"},
        {keys::space, 0, "space"},
        {keys::function(1), 0, "F1"},
        {keys::function(10), 0, "F10"},
        {*keys::for_char('a'), 0, "a"},
        {*keys::for_char('Z'), 0, "Z"},
        {*keys::for_char('.'), 0, "."},
        {keys::kp_dot, 0, "keypad ."},
    };
    for (const auto& c : cases) EXPECT_EQ(code_of(c.key), c.code) << c.what;
}

TEST_F(GetCursol, OnlyTheWholeKeyValueCounts) {
    const struct {
        std::uint16_t key;
        const char* what;
    } zero[] = {
        {0x000D, "0x0D without a key code"},
        {0x1D0D, "0x0D with the A key"},
        {0x4E0D, "0x0D with keypad 0"},
        {0x1C00, "RETURN's key code without its character"},
        {0x0121, "the 1 key shifted"},
        {0x4A00, "keypad 1 without its character"},
        {0x0531, "the 5 key giving 1"},
        {0x3D32, "down with a character byte"},
        {0x3F3F, "HELP with a character byte"},
        {0x0F00, "TAB's key code alone"},
        {0x011B, "ESC's character with another key code"},
        {0x0A30, "the digit 0"},
    };
    for (const auto& z : zero) EXPECT_EQ(code_of(z.key), 0) << z.what;
}

TEST_F(GetCursol, NeitherEchoesNorMovesTheCursor) {
    m.text.set_cursor(30, 4);
    pump.replace({0x0232, 0x3D00, 0x6200});
    for (int k = 0; k < 3; ++k) himando::get_cursol();
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(row(r), std::string(80, ' '));
    EXPECT_EQ(m.text.cursor_col(), 30);
    EXPECT_EQ(m.text.cursor_row(), 4);
    EXPECT_EQ(m.keyboard.keys_read(), 3u);
}

}  // namespace
