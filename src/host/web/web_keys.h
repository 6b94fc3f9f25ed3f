// The PC keyboard in a browser as a PC-98 keyboard: KeyboardEvent to PC-98
// key values, the same keys as in the window (host/window/sdl_keys.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace host::web {

// What a keydown event says: code is where the key is ("KeyA", "Numpad1",
// "ArrowUp"), key what it gives on the layout ("a", "A", "!", "End").
struct KeyEvent {
    std::string_view code;
    std::string_view key;
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool meta = false;
};

// The key value of a pressed key, as the window's key_for: RETURN (Enter and
// keypad Enter), BS, TAB, ESC, the arrows, HELP (End), HOME, INS, DEL,
// ROLLDOWN (Page Up), ROLLUP (Page Down), F1-F10, the keypad by code
// whatever Num Lock says, the main keyboard's digits unshifted by code,
// letters as the layout gives them (key already holds Shift and Caps Lock),
// space, and "." and "-" unshifted. Nothing with Ctrl, Alt or Meta held.
// An event without a code (a soft keyboard's) names its key by key alone:
// Enter, Backspace and the rest of the named keys by that name.
std::optional<std::uint16_t> key_for(const KeyEvent& e);

// The keys of one keydown: key_for's, or for any other key that types one
// character (where the window gets it as text input) that character's keys.
std::vector<std::uint16_t> keys_for(const KeyEvent& e);

// Whether the browser's own use of the key (going back, moving the focus,
// scrolling, its function keys) is kept from it while the page has focus:
// every key that gives the program a key, and F12 (the screenshot key).
// Keys held with Ctrl, Alt or Meta and F11 (full screen) stay the browser's.
bool kept_from_browser(const KeyEvent& e);

}  // namespace host::web
