/*
 * Turns SDL key presses and text input into key values for the machine. key_for() tries the
 * keypad, then named keys, then digits, letters and two signs, and the first match wins. KeyInput
 * joins the two streams: key_down() notes whether it gave a printable key, and text() uses that
 * note to drop the repeat. A press must therefore reach key_down() before its text reaches text().
 */
#include "sdl_keys.h"

#include <cerrno>

#include "machine/keys.h"

namespace host::window {

namespace keys = machine::keys;

namespace {

std::optional<std::uint16_t> keypad_key(SDL_Scancode sc) {
    switch (sc) {
    case SDL_SCANCODE_KP_ENTER: return keys::ret;
    case SDL_SCANCODE_KP_0: return keys::keypad(0);
    case SDL_SCANCODE_KP_PERIOD: return keys::kp_dot;
    case SDL_SCANCODE_KP_MINUS: return keys::kp_minus;
    case SDL_SCANCODE_KP_PLUS: return keys::kp_plus;
    case SDL_SCANCODE_KP_MULTIPLY: return keys::kp_star;
    case SDL_SCANCODE_KP_DIVIDE: return keys::kp_slash;
    default: break;
    }
    // SDL numbers keypad 1 to 9 in a row with 0 after 9, so 0 has its own case above.
    if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9) return keys::keypad(sc - SDL_SCANCODE_KP_1 + 1);
    return std::nullopt;
}

std::optional<std::uint16_t> named_key(SDL_Keycode sym) {
    switch (sym) {
    case SDLK_RETURN: return keys::ret;
    case SDLK_BACKSPACE: return keys::bs;
    case SDLK_TAB: return keys::tab;
    case SDLK_ESCAPE: return keys::esc;
    case SDLK_UP: return keys::up;
    case SDLK_DOWN: return keys::down;
    case SDLK_LEFT: return keys::left;
    case SDLK_RIGHT: return keys::right;
    case SDLK_END: return keys::help;
    case SDLK_HOME: return keys::home;
    case SDLK_INSERT: return keys::ins;
    case SDLK_DELETE: return keys::del;
    case SDLK_PAGEUP: return keys::rolldown;
    case SDLK_PAGEDOWN: return keys::rollup;
    case SDLK_SPACE: return keys::space;
    default: break;
    }
    // F11 and F12 lie outside the range and give nothing.
    if (sym >= SDLK_F1 && sym <= SDLK_F10) return keys::function(static_cast<int>(sym - SDLK_F1) + 1);
    return std::nullopt;
}

}  // namespace

std::optional<std::uint16_t> key_for(const SDL_Keysym& key) {
    if (key.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) return std::nullopt;
    // The keypad by where the key is, whatever Num Lock says.
    if (auto k = keypad_key(key.scancode)) return k;
    if (auto k = named_key(key.sym)) return k;
    const bool shift = (key.mod & KMOD_SHIFT) != 0;
    // The main keyboard's digits by where they are, so that a layout that
    // shifts them (AZERTY) still types digits unshifted.
    if (key.scancode >= SDL_SCANCODE_1 && key.scancode <= SDL_SCANCODE_0) {
        // The symbol on a shifted digit depends on the layout, so it is left to text input.
        if (shift) return std::nullopt;
        // SDL's scancodes run 1 to 9 and then 0, so 0 cannot be counted from '1'.
        const char digit =
            key.scancode == SDL_SCANCODE_0 ? '0' : static_cast<char>('1' + (key.scancode - SDL_SCANCODE_1));
        return keys::for_char(digit);
    }
    if (key.sym >= SDLK_a && key.sym <= SDLK_z) {
        const bool caps = (key.mod & KMOD_CAPS) != 0;
        const char c = static_cast<char>(key.sym);
        // SDL gives letters in lower case whatever Shift does. Shift and Caps Lock cancel out:
        // either alone gives 'A', both give 'a'.
        return keys::for_char(shift != caps ? static_cast<char>(c - 'a' + 'A') : c);
    }
    if (!shift && (key.sym == SDLK_PERIOD || key.sym == SDLK_MINUS)) return keys::for_char(static_cast<char>(key.sym));
    return std::nullopt;
}

std::vector<std::uint16_t> KeyInput::key_down(const SDL_Keysym& key) {
    // Cleared first, so that a press giving no key does not inherit the last one's note and lose
    // its text.
    echo_ = false;
    const auto k = key_for(key);
    if (!k) return {};
    const int c = *k & 0xFF;
    // Shift+1 gives no key, so echo_ stays false and the "!" that follows goes through; a plain
    // "a" sets it and its text is dropped.
    echo_ = c >= 0x20 && c < 0x7F;
    return {*k};
}

std::vector<std::uint16_t> KeyInput::text(std::string_view utf8) {
    const bool echo = echo_;
    // The note serves one text event only, so a second one is queued even without a key press
    // between.
    echo_ = false;
    // The character of the key just queued (or, where the layout differs,
    // what the layout made of that key) comes as one ASCII character.
    if (echo && utf8.size() == 1 && static_cast<unsigned char>(utf8[0]) < 0x80) return {};
    return keys::for_text(utf8);
}

}  // namespace host::window
