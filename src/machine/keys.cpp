#include "keys.h"

#include <array>
#include <string>

#include "cp932.h"

namespace machine::keys {

namespace {

// Key codes of the main keyboard, in the PC-98's JIS layout, with the
// character each gives unshifted and shifted.
struct MainKey {
    std::uint8_t code;
    char plain;
    char shifted;
};

constexpr MainKey main_keys[] = {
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

constexpr std::array<std::uint8_t, 10> keypad_codes = {0x4E, 0x4A, 0x4B, 0x4C, 0x46, 0x47, 0x48, 0x42, 0x43, 0x44};

}  // namespace

std::uint16_t keypad(int digit) {
    return value(keypad_codes[static_cast<std::size_t>(digit)], static_cast<std::uint8_t>('0' + digit));
}

std::optional<std::uint16_t> for_char(char c) {
    if (c == 0) return std::nullopt;
    for (const MainKey& k : main_keys)
        if (k.plain == c || k.shifted == c) return value(k.code, static_cast<std::uint8_t>(c));
    return std::nullopt;
}

std::vector<std::uint16_t> for_text(std::string_view utf8) {
    std::vector<std::uint16_t> out;
    for (std::size_t i = 0; i < utf8.size();) {
        const Utf8Char c = read_utf8(utf8, i);
        if (c.length == 0) {
            ++i;  // a byte that is no UTF-8 types nothing
            continue;
        }
        i += c.length;
        if (c.cp < 0x80) {
            if (const auto k = for_char(static_cast<char>(c.cp))) out.push_back(*k);
        } else if (const auto sjis = codepoint_to_sjis(c.cp)) {
            for (const char b : *sjis) out.push_back(value(0, static_cast<std::uint8_t>(b)));
        }
    }
    return out;
}

std::optional<std::uint16_t> named(std::string_view name) {
    struct Named {
        std::string_view name;
        std::uint16_t key;
    };
    static constexpr Named names[] = {
        {"RET", ret},   {"BS", bs},         {"TAB", tab},           {"ESC", esc},      {"SPACE", space}, {"UP", up},
        {"DOWN", down}, {"LEFT", left},     {"RIGHT", right},       {"HELP", help},    {"INS", ins},     {"DEL", del},
        {"HOME", home}, {"ROLLUP", rollup}, {"ROLLDOWN", rolldown}, {"KPDOT", kp_dot},
    };
    for (const Named& n : names)
        if (n.name == name) return n.key;
    if (name.size() == 3 && name.substr(0, 2) == "KP" && name[2] >= '0' && name[2] <= '9') return keypad(name[2] - '0');
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
        const std::string digits(name.substr(1));
        if (digits.find_first_not_of("0123456789") == std::string::npos && digits[0] != '0') {
            const int n = std::stoi(digits);
            if (n >= 1 && n <= 10) return function(n);
        }
    }
    return std::nullopt;
}

}  // namespace machine::keys
