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

// Keypad digits 0 to 9.
std::uint16_t keypad(int digit);

// A printable ASCII character typed on the main keyboard (shifted where the
// PC-98 layout needs Shift); nothing for other bytes.
std::optional<std::uint16_t> for_char(char c);

// Text as the keys that type it: ASCII through the PC-98 layout (as
// for_char), any other character as its Shift JIS bytes, one key value each
// with key code 0, as an input method hands them over. Characters with
// neither, and bytes that are no UTF-8, are dropped.
std::vector<std::uint16_t> for_text(std::string_view utf8);

// RET BS TAB ESC SPACE UP DOWN LEFT RIGHT HELP KP0-KP9 F1-F10 INS DEL HOME
// ROLLUP ROLLDOWN.
std::optional<std::uint16_t> named(std::string_view name);

}  // namespace machine::keys
