// The PC keyboard as a PC-98 keyboard: SDL key events and text input to
// PC-98 key values.
#pragma once

#include <SDL_keyboard.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host::window {

// The key value of a pressed key, for the keys whose meaning does not depend
// on the layout's shifted characters: RETURN (Enter and keypad Enter), BS,
// TAB, ESC, the arrows, HELP (End: a PC keyboard has no HELP key), F1-F10,
// the keypad (told apart from the main keyboard by scancode), the main
// keyboard's digits unshifted, letters (Shift or Caps Lock give capitals),
// space, and "." and "-" unshifted. Nothing for the rest: the characters they
// give come through text input. Keys held with Ctrl, Alt or the GUI key give
// nothing.
std::optional<std::uint16_t> key_for(const SDL_Keysym& key);

// Pairs key events with the text input SDL sends after them, so that a key
// with a PC-98 mapping is queued once: when a key event gave a key with a
// printable character, the one-character ASCII text input that follows it
// (its own character, or on a layout such as AZERTY the symbol of a digit
// key) is not queued again. Longer text, or text that is not ASCII (an input
// method's), always goes through.
class KeyInput {
public:
    // The keys of one key press.
    std::vector<std::uint16_t> key_down(const SDL_Keysym& key);
    // The keys of one text input event.
    std::vector<std::uint16_t> text(std::string_view utf8);

private:
    bool echo_ = false;  // the last key event queued a printable key
};

}  // namespace host::window
