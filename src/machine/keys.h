// PC-98 key values: the keyboard's key code in the high byte, the character
// in the low byte (0 for a key without one). Every host maps its device's
// keys to these.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace machine::keys {

constexpr std::uint16_t value(std::uint8_t code, std::uint8_t ch) { return static_cast<std::uint16_t>(code << 8 | ch); }

constexpr std::uint16_t esc = value(0x00, 0x1B);
constexpr std::uint16_t bs = value(0x0E, 0x08);
constexpr std::uint16_t tab = value(0x0F, 0x09);
constexpr std::uint16_t ret = value(0x1C, 0x0D);
constexpr std::uint16_t space = value(0x34, 0x20);
constexpr std::uint16_t rollup = value(0x36, 0);
constexpr std::uint16_t rolldown = value(0x37, 0);
constexpr std::uint16_t ins = value(0x38, 0);
constexpr std::uint16_t del = value(0x39, 0);
constexpr std::uint16_t up = value(0x3A, 0);
constexpr std::uint16_t left = value(0x3B, 0);
constexpr std::uint16_t right = value(0x3C, 0);
constexpr std::uint16_t down = value(0x3D, 0);
constexpr std::uint16_t home = value(0x3E, 0);
constexpr std::uint16_t help = value(0x3F, 0);
constexpr std::uint16_t kp_dot = value(0x50, '.');
constexpr std::uint16_t kp_minus = value(0x40, '-');
constexpr std::uint16_t kp_plus = value(0x49, '+');
constexpr std::uint16_t kp_star = value(0x45, '*');
constexpr std::uint16_t kp_slash = value(0x41, '/');

// F1 to F10, n from 1.
constexpr std::uint16_t function(int n) { return value(static_cast<std::uint8_t>(0x61 + n), 0); }

namespace layout {

// Key codes of the main keyboard, in the PC-98's JIS layout, with the
// character each gives unshifted and shifted.
struct MainKey {
    std::uint8_t code;
    char plain;
    char shifted;
};

inline constexpr MainKey main_keys[] = {
    {0x01, '1', '!'},  {0x02, '2', '"'}, {0x03, '3', '#'}, {0x04, '4', '$'}, {0x05, '5', '%'}, {0x06, '6', '&'},
    {0x07, '7', '\''}, {0x08, '8', '('}, {0x09, '9', ')'}, {0x0A, '0', 0},   {0x0B, '-', '='}, {0x0C, '^', '`'},
    {0x0D, '\\', '|'}, {0x10, 'q', 'Q'}, {0x11, 'w', 'W'}, {0x12, 'e', 'E'}, {0x13, 'r', 'R'}, {0x14, 't', 'T'},
    {0x15, 'y', 'Y'},  {0x16, 'u', 'U'}, {0x17, 'i', 'I'}, {0x18, 'o', 'O'}, {0x19, 'p', 'P'}, {0x1A, '@', '~'},
    {0x1B, '[', '{'},  {0x1D, 'a', 'A'}, {0x1E, 's', 'S'}, {0x1F, 'd', 'D'}, {0x20, 'f', 'F'}, {0x21, 'g', 'G'},
    {0x22, 'h', 'H'},  {0x23, 'j', 'J'}, {0x24, 'k', 'K'}, {0x25, 'l', 'L'}, {0x26, ';', '+'}, {0x27, ':', '*'},
    {0x28, ']', '}'},  {0x29, 'z', 'Z'}, {0x2A, 'x', 'X'}, {0x2B, 'c', 'C'}, {0x2C, 'v', 'V'}, {0x2D, 'b', 'B'},
    {0x2E, 'n', 'N'},  {0x2F, 'm', 'M'}, {0x30, ',', '<'}, {0x31, '.', '>'}, {0x32, '/', '?'}, {0x33, 0, '_'},
    {0x34, ' ', 0},
};

// The keypad's key codes for the digits 0 to 9.
inline constexpr std::uint8_t keypad_codes[10] = {0x4E, 0x4A, 0x4B, 0x4C, 0x46, 0x47, 0x48, 0x42, 0x43, 0x44};

}  // namespace layout

// Keypad digits 0 to 9.
constexpr std::uint16_t keypad(int digit) {
    return value(layout::keypad_codes[digit], static_cast<std::uint8_t>('0' + digit));
}

// A printable ASCII character typed on the main keyboard (shifted where the
// PC-98 layout needs Shift); nothing for other bytes.
constexpr std::optional<std::uint16_t> for_char(char c) {
    if (c == 0) return std::nullopt;
    for (const layout::MainKey& k : layout::main_keys)
        if (k.plain == c || k.shifted == c) return value(k.code, static_cast<std::uint8_t>(c));
    return std::nullopt;
}

// Text as the keys that type it: ASCII through the PC-98 layout (as
// for_char), any other character as its Shift JIS bytes, one key value each
// with key code 0, as an input method hands them over. Characters with
// neither, and bytes that are no UTF-8, are dropped.
std::vector<std::uint16_t> for_text(std::string_view utf8);

// RET BS TAB ESC SPACE UP DOWN LEFT RIGHT HELP KP0-KP9 F1-F10 INS DEL HOME
// ROLLUP ROLLDOWN.
std::optional<std::uint16_t> named(std::string_view name);

}  // namespace machine::keys
