// What each key does at a menu: the command code get_cursol gives it.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "input/input.h"
#include "machine/keys.h"
#include "machine_harness.h"

namespace {

namespace keys = machine::keys;

// Each check hands the pump a key and calls get_cursol directly, so no menu has to be on the
// screen.
class GetCursol : public test::MachineTest {
protected:
    int code_of(std::uint16_t key) {
        pump.replace({key});
        return himando::get_cursol();
    }
};

// A key value holds the key code in its high byte and the character in its low byte: 0x1234 splits
// into key code 0x12 and character 0x34.
constexpr std::uint8_t key_code(std::uint16_t key) { return static_cast<std::uint8_t>(key >> 8); }
constexpr std::uint8_t character(std::uint16_t key) { return static_cast<std::uint8_t>(key & 0xFF); }
// The lookup is dereferenced unchecked, so c must be a character that for_char has a key for.
std::uint16_t typed(char c) { return *keys::for_char(c); }

struct Case {
    std::uint16_t key;
    int code;
    std::string what;
};

// The keys a menu takes: the digits 1 to 9 on both keyboards, the cursor
// keys, ESC, TAB, HELP and RETURN.
std::vector<Case> command_keys() {
    std::vector<Case> cases = {
        {keys::down, himando::down_key, "down"}, {keys::up, himando::up_key, "up"},
        {keys::left, himando::left_key, "left"}, {keys::right, himando::right_key, "right"},
        {keys::esc, himando::esc_key, "ESC"},    {keys::tab, himando::tab_key, "TAB"},
        {keys::help, himando::help_key, "HELP"}, {keys::ret, himando::return_key, "RETURN"},
    };
    // Each digit goes in twice, since its two keys have different values but share a code: '3'
    // gives '3' - '0' = 3 for both. With the eight keys above, that makes 26 cases.
    for (char d = '1'; d <= '9'; ++d) {
        cases.push_back({typed(d), d - '0', std::string(1, d)});
        // The std::string must come first: adding a char to a bare literal would move the pointer
        // instead of appending.
        cases.push_back({keys::keypad(d - '0'), d - '0', std::string("keypad ") + d});
    }
    return cases;
}

TEST_F(GetCursol, EachMenuKeyGivesItsCommand) {
    for (const Case& c : command_keys()) EXPECT_EQ(code_of(c.key), c.code) << c.what;
}

// Only the whole key value counts: a command key's character with another
// key code, or its key code with another character, is no command.
TEST_F(GetCursol, OtherKeysGiveNothing) {
    // The mixed values pair one half of a menu key with a foreign other half, so a match on the
    // character or the key code alone would show up here.
    const struct {
        std::uint16_t key;
        const char* what;
    } cases[] = {
        {typed('0'), "the digit 0"},
        {keys::keypad(0), "keypad 0"},
        {keys::bs, "BS"},
        {keys::space, "space"},
        {keys::function(1), "F1"},
        {keys::function(10), "F10"},
        {typed('a'), "a"},
        {typed('Z'), "Z"},
        {typed('.'), "."},
        {typed('!'), "the 1 key shifted"},
        {keys::kp_dot, "keypad ."},
        {keys::value(0, character(keys::ret)), "RETURN's character without a key code"},
        {keys::value(key_code(typed('a')), character(keys::ret)), "RETURN's character with the A key"},
        {keys::value(key_code(keys::keypad(0)), character(keys::ret)), "RETURN's character with keypad 0"},
        {keys::value(key_code(keys::ret), 0), "RETURN's key code without its character"},
        {keys::value(key_code(keys::keypad(1)), 0), "keypad 1 without its character"},
        {keys::value(key_code(typed('5')), '1'), "the 5 key giving 1"},
        {keys::value(key_code(keys::down), '2'), "down with a character"},
        {keys::value(key_code(keys::help), '?'), "HELP with a character"},
        {keys::value(key_code(keys::tab), 0), "TAB's key code alone"},
        {keys::value(key_code(typed('1')), character(keys::esc)), "ESC's character with another key code"},
    };
    for (const auto& c : cases) EXPECT_EQ(code_of(c.key), 0) << c.what;
}

// No key value outside the menu keys gives a command.
TEST_F(GetCursol, NoOtherKeyValueGivesACommand) {
    std::map<std::uint16_t, int> commands;
    for (const Case& c : command_keys()) commands[c.key] = c.code;
    // The counter is wider than a key value because a 16-bit one would wrap from 0xFFFF to 0 and
    // the loop would never end.
    for (std::uint32_t v = 0; v <= 0xFFFF; ++v) {
        const auto key = static_cast<std::uint16_t>(v);
        if (commands.count(key)) continue;
        // An ASSERT stops at the first wrong value; an EXPECT could report tens of thousands.
        ASSERT_EQ(code_of(key), 0) << std::hex << v;
    }
    // Skipped menu keys are never fed, hence the subtraction: with 26 distinct keys, 65536 - 26 =
    // 65510 reads. A call that passed over an unknown key to wait for another would break this
    // count.
    EXPECT_EQ(m.keyboard.keys_read(), 0x10000u - commands.size());  // one key per call
}

TEST_F(GetCursol, NeitherEchoesNorMovesTheCursor) {
    m.text.set_cursor(30, 4);
    pump.replace({typed('2'), keys::down, keys::function(1)});
    // Called directly because code_of would replace the three queued keys; each call takes the
    // next one.
    for (int k = 0; k < 3; ++k) himando::get_cursol();
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(row(r), std::string(80, ' '));
    EXPECT_EQ(m.text.cursor_col(), 30);
    EXPECT_EQ(m.text.cursor_row(), 4);
    EXPECT_EQ(m.keyboard.keys_read(), 3u);
}

}  // namespace
