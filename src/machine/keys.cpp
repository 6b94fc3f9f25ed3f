/*
 * Turns UTF-8 text and key names into 16-bit key values. Text is read one code point at a time:
 * ASCII takes its key from the main keyboard layout, the rest goes through the CP932 table. Names
 * are matched exactly, case included, first against a fixed list and then as keypad digits or
 * function keys.
 */
#include "keys.h"

#include <string>

#include "cp932.h"

namespace machine::keys {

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
            // Lead byte first, so U+3042 (0x82A0) becomes the two keys 0x0082 and 0x00A0.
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
        // A leading zero is refused, so F01 is no name. At most two digits get here, so stoi
        // cannot overflow; F10 gives 0x6B00.
        if (digits.find_first_not_of("0123456789") == std::string::npos && digits[0] != '0') {
            const int n = std::stoi(digits);
            if (n >= 1 && n <= 10) return function(n);
        }
    }
    return std::nullopt;
}

}  // namespace machine::keys
