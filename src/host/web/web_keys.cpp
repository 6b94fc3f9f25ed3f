#include "web_keys.h"

#include "machine/keys.h"
#include "machine/utf8.h"

namespace host::web {

namespace keys = machine::keys;

namespace {

struct Named {
    std::string_view code;
    std::uint16_t key;
};

// By code: these keys mean the same on every layout.
constexpr Named named_keys[] = {
    {"Enter", keys::ret},
    {"NumpadEnter", keys::ret},
    {"Backspace", keys::bs},
    {"Tab", keys::tab},
    {"Escape", keys::esc},
    {"ArrowUp", keys::up},
    {"ArrowDown", keys::down},
    {"ArrowLeft", keys::left},
    {"ArrowRight", keys::right},
    {"End", keys::help},
    {"Home", keys::home},
    {"Insert", keys::ins},
    {"Delete", keys::del},
    {"PageUp", keys::rolldown},
    {"PageDown", keys::rollup},
    {"Space", keys::space},
    {"NumpadDecimal", keys::kp_dot},
    {"NumpadSubtract", keys::kp_minus},
    {"NumpadAdd", keys::kp_plus},
    {"NumpadMultiply", keys::kp_star},
    {"NumpadDivide", keys::kp_slash},
};

// The digit of "<prefix>0" to "<prefix>9", or -1.
int digit_of(std::string_view code, std::string_view prefix) {
    if (code.size() != prefix.size() + 1 || code.substr(0, prefix.size()) != prefix) return -1;
    const char d = code.back();
    return d >= '0' && d <= '9' ? d - '0' : -1;
}

// F1 to F10 as 1 to 10, or 0.
int function_of(std::string_view code) {
    if (code.size() < 2 || code.size() > 3 || code[0] != 'F') return 0;
    int n = 0;
    for (const char c : code.substr(1)) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + (c - '0');
    }
    return code[1] != '0' && n >= 1 && n <= 10 ? n : 0;
}

bool one_ascii(std::string_view key) { return key.size() == 1 && static_cast<unsigned char>(key[0]) < 0x80; }

// Whether key is one well-formed UTF-8 character (any key name is longer
// than one).
bool one_character(std::string_view key) { return !key.empty() && machine::read_utf8(key, 0).length == key.size(); }

}  // namespace

std::optional<std::uint16_t> key_for(const KeyEvent& e) {
    if (e.ctrl || e.alt || e.meta) return std::nullopt;
    // A soft keyboard (Android's) sends no code: its Enter, Backspace and
    // arrows are known by their key, which for these is the code's name.
    const std::string_view where = e.code.empty() ? e.key : e.code;
    for (const Named& n : named_keys)
        if (n.code == where) return n.key;
    if (const int d = digit_of(e.code, "Numpad"); d >= 0) return keys::keypad(d);
    if (const int f = function_of(e.code)) return keys::function(f);
    // The main keyboard's digits by where they are, so that a layout that
    // shifts them (AZERTY) still types digits unshifted.
    if (const int d = digit_of(e.code, "Digit"); d >= 0) {
        if (e.shift) return std::nullopt;
        return keys::for_char(static_cast<char>('0' + d));
    }
    if (one_ascii(e.key)) {
        const char c = e.key[0];
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return keys::for_char(c);
        if (!e.shift && (c == '.' || c == '-')) return keys::for_char(c);
    }
    return std::nullopt;
}

std::vector<std::uint16_t> keys_for(const KeyEvent& e) {
    if (const auto k = key_for(e)) return {*k};
    if (e.ctrl || e.alt || e.meta || !one_character(e.key)) return {};
    return keys::for_text(e.key);
}

bool kept_from_browser(const KeyEvent& e) {
    if (e.ctrl || e.alt || e.meta) return false;
    if (!keys_for(e).empty()) return true;
    // F12 saves the screen; F11 stays the browser's (full screen).
    return e.code == "F12";
}

}  // namespace host::web
