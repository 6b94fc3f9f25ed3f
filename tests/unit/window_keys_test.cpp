// The PC keyboard in the window as a PC-98 keyboard.
#include <gtest/gtest.h>

#include "host/window/sdl_keys.h"
#include "machine/keys.h"

namespace {

using host::window::key_for;
using host::window::KeyInput;
namespace keys = machine::keys;

SDL_Keysym press(SDL_Scancode sc, SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
    SDL_Keysym k{};
    k.scancode = sc;
    k.sym = sym;
    k.mod = mod;
    return k;
}

struct KeyCase {
    const char* what;
    SDL_Keysym key;
    std::optional<std::uint16_t> want;
};

TEST(WindowKeys, PressedKeysGiveTheirPc98Values) {
    const KeyCase cases[] = {
        {"Enter", press(SDL_SCANCODE_RETURN, SDLK_RETURN), keys::ret},
        {"keypad Enter", press(SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER), keys::ret},
        {"Backspace", press(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE), keys::bs},
        {"Tab", press(SDL_SCANCODE_TAB, SDLK_TAB), keys::tab},
        {"Esc", press(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE), keys::esc},
        {"up", press(SDL_SCANCODE_UP, SDLK_UP), keys::up},
        {"down", press(SDL_SCANCODE_DOWN, SDLK_DOWN), keys::down},
        {"left", press(SDL_SCANCODE_LEFT, SDLK_LEFT), keys::left},
        {"right", press(SDL_SCANCODE_RIGHT, SDLK_RIGHT), keys::right},
        {"End is HELP", press(SDL_SCANCODE_END, SDLK_END), keys::help},
        {"F1", press(SDL_SCANCODE_F1, SDLK_F1), keys::function(1)},
        {"F10", press(SDL_SCANCODE_F10, SDLK_F10), keys::function(10)},
        {"F11 has no PC-98 key", press(SDL_SCANCODE_F11, SDLK_F11), std::nullopt},
        {"space", press(SDL_SCANCODE_SPACE, SDLK_SPACE), keys::space},
        {"main 1", press(SDL_SCANCODE_1, SDLK_1), keys::for_char('1')},
        {"main 0", press(SDL_SCANCODE_0, SDLK_0), keys::for_char('0')},
        {"keypad 1", press(SDL_SCANCODE_KP_1, SDLK_KP_1), keys::keypad(1)},
        {"keypad 0", press(SDL_SCANCODE_KP_0, SDLK_KP_0), keys::keypad(0)},
        {"keypad 9, Num Lock off", press(SDL_SCANCODE_KP_9, SDLK_PAGEUP), keys::keypad(9)},
        {"keypad .", press(SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD), keys::kp_dot},
        {"AZERTY 1 key, unshifted", press(SDL_SCANCODE_1, SDLK_AMPERSAND), keys::for_char('1')},
        {"shifted digit: its symbol comes as text", press(SDL_SCANCODE_1, SDLK_1, KMOD_LSHIFT), std::nullopt},
        {"a", press(SDL_SCANCODE_A, SDLK_a), keys::for_char('a')},
        {"Shift a", press(SDL_SCANCODE_A, SDLK_a, KMOD_LSHIFT), keys::for_char('A')},
        {"Caps Lock a", press(SDL_SCANCODE_A, SDLK_a, KMOD_CAPS), keys::for_char('A')},
        {"Caps Lock Shift a", press(SDL_SCANCODE_A, SDLK_a, KMOD_CAPS | KMOD_RSHIFT), keys::for_char('a')},
        {".", press(SDL_SCANCODE_PERIOD, SDLK_PERIOD), keys::for_char('.')},
        {"-", press(SDL_SCANCODE_MINUS, SDLK_MINUS), keys::for_char('-')},
        {"Ctrl a", press(SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL), std::nullopt},
        {"Alt Enter (full screen)", press(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT), std::nullopt},
        {"comma comes as text", press(SDL_SCANCODE_COMMA, SDLK_COMMA), std::nullopt},
    };
    for (const KeyCase& c : cases) EXPECT_EQ(key_for(c.key), c.want) << c.what;
    // A capital keeps the letter key's code.
    EXPECT_EQ(*key_for(press(SDL_SCANCODE_Q, SDLK_q, KMOD_LSHIFT)) >> 8, *key_for(press(SDL_SCANCODE_Q, SDLK_q)) >> 8);
    EXPECT_EQ(*key_for(press(SDL_SCANCODE_Q, SDLK_q, KMOD_LSHIFT)) & 0xFF, 'Q');
}

TEST(WindowKeys, AKeyAndItsTextAreQueuedOnce) {
    KeyInput in;
    using V = std::vector<std::uint16_t>;
    // Key event, then SDL's text for the same press.
    EXPECT_EQ(in.key_down(press(SDL_SCANCODE_7, SDLK_7)), V{*keys::for_char('7')});
    EXPECT_EQ(in.text("7"), V{});
    EXPECT_EQ(in.key_down(press(SDL_SCANCODE_KP_5, SDLK_KP_5)), V{keys::keypad(5)});
    EXPECT_EQ(in.text("5"), V{});
    EXPECT_EQ(in.key_down(press(SDL_SCANCODE_SPACE, SDLK_SPACE)), V{keys::space});
    EXPECT_EQ(in.text(" "), V{});
    // AZERTY: the digit key queued "1"; its "&" is the same press.
    EXPECT_EQ(in.key_down(press(SDL_SCANCODE_1, SDLK_AMPERSAND)), V{*keys::for_char('1')});
    EXPECT_EQ(in.text("&"), V{});
    // A shifted digit gives no key of its own: its text is the key.
    EXPECT_EQ(in.key_down(press(SDL_SCANCODE_1, SDLK_1, KMOD_LSHIFT)), V{});
    EXPECT_EQ(in.text("!"), V{*keys::for_char('!')});
    // Text that follows no key (an input method's) always goes through.
    EXPECT_EQ(in.text("7"), V{*keys::for_char('7')});
    // RETURN has no printable character: a commit right after it is kept.
    EXPECT_EQ(in.key_down(press(SDL_SCANCODE_RETURN, SDLK_RETURN)), V{keys::ret});
    EXPECT_EQ(in.text("a"), V{*keys::for_char('a')});
}

TEST(WindowKeys, ComposedTextComesAsShiftJisBytes) {
    using V = std::vector<std::uint16_t>;
    // 日本 is 93 FA 96 7B in Shift JIS, ｱ (half-width) B1; each byte a key
    // value with key code 0.
    EXPECT_EQ(keys::for_text("\xE6\x97\xA5\xE6\x9C\xAC"), (V{0x0093, 0x00FA, 0x0096, 0x007B}));
    EXPECT_EQ(keys::for_text("\xEF\xBD\xB1"), V{0x00B1});
    // é has no Shift JIS code and is dropped alone; ASCII goes by the layout.
    EXPECT_EQ(keys::for_text("\xC3\xA9"
                             "1\xE3\x80\x80"),
              (V{*keys::for_char('1'), 0x0081, 0x0040}));
    // Not even after a key: a single non-ASCII character is the input method's.
    KeyInput in;
    in.key_down(press(SDL_SCANCODE_A, SDLK_a));
    EXPECT_EQ(in.text("\xE3\x81\x82"), (V{0x0082, 0x00A0}));
}

}  // namespace
