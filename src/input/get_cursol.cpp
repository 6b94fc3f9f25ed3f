#include "input/input.h"
#include "platform/console.h"
#include "platform/keys.h"

namespace himando {

namespace {

namespace keys = pc98::keys;

struct KeyCommand {
    std::uint16_t key;
    std::int16_t code;
};

constexpr std::uint16_t digit(char c) { return *keys::for_char(c); }

// Only the whole key value counts: a digit is its own number on the main
// keyboard and on the keypad, but not shifted, and RETURN is RETURN only
// with its key code.
// clang-format off
constexpr KeyCommand key_commands[] = {
    {digit('1'), 1}, {keys::keypad(1), 1}, {digit('2'), 2}, {keys::keypad(2), 2}, {digit('3'), 3}, {keys::keypad(3), 3},
    {digit('4'), 4}, {keys::keypad(4), 4}, {digit('5'), 5}, {keys::keypad(5), 5}, {digit('6'), 6}, {keys::keypad(6), 6},
    {digit('7'), 7}, {keys::keypad(7), 7}, {digit('8'), 8}, {keys::keypad(8), 8}, {digit('9'), 9}, {keys::keypad(9), 9},
    {keys::down, down_key}, {keys::up, up_key}, {keys::left, left_key}, {keys::right, right_key},
    {keys::esc, esc_key}, {keys::tab, tab_key}, {keys::help, help_key}, {keys::ret, return_key},
};
// clang-format on

// The key values the program was written for, as the PC-98 gives them.
static_assert(keys::down == 0x3D00 && keys::up == 0x3A00 && keys::left == 0x3B00 && keys::right == 0x3C00);
static_assert(keys::esc == 0x001B && keys::tab == 0x0F09 && keys::help == 0x3F00 && keys::ret == 0x1C0D);
static_assert(digit('1') == 0x0131 && keys::keypad(1) == 0x4A31 && digit('5') == 0x0535 && keys::keypad(5) == 0x4735);
static_assert(digit('9') == 0x0939 && keys::keypad(9) == 0x4439 && keys::keypad(7) == 0x4237);

}  // namespace

std::int16_t get_cursol() {
    const std::uint16_t key = pc98::pc98key(0);
    for (const KeyCommand& kc : key_commands)
        if (kc.key == key) return kc.code;
    return other_key;
}

}  // namespace himando
