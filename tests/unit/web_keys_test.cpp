// The PC keyboard in a browser as a PC-98 keyboard: the same keys as in the
// window, from KeyboardEvent.code and .key.
#include <gtest/gtest.h>

#include "host/web/web_keys.h"
#include "host/window/sdl_keys.h"
#include "machine/keys.h"

namespace {

using host::web::KeyEvent;
namespace keys = machine::keys;

// Checks how key presses in a browser become PC-98 key values, with the SDL window's mapping as
// the reference. sdl and browser build the two reports of one press; what they don't take as an
// argument stays zero or false. The first test compares the two key_for functions. Later ones go
// through keys_for, which gives a list of key values and also covers presses that only type a
// character, and through kept_from_browser, which decides whether a press is withheld from the
// browser. The tests share no state.
SDL_Keysym sdl(SDL_Scancode sc, SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
    SDL_Keysym k{};
    k.scancode = sc;
    k.sym = sym;
    k.mod = mod;
    return k;
}

// The sixth member of KeyEvent is false in every event built here. The tests pass literals, so the
// text outlives the event even if it holds only views.
KeyEvent browser(std::string_view code, std::string_view key, bool shift = false, bool ctrl = false, bool alt = false) {
    return {code, key, shift, ctrl, alt, false};
}

// One press of a key as SDL and as a browser report it.
struct SameKey {
    SDL_Keysym window;
    KeyEvent page;
};

TEST(WebKeys, EveryKeyGivesWhatTheWindowGives) {
    // Caps Lock shows how the two reports differ: SDL leaves the symbol at SDLK_a and sets
    // KMOD_CAPS, while the browser gives the finished character. So Caps Lock alone is "A" without
    // shift, and Caps Lock with Shift is "a" with shift true.
    const SameKey cases[] = {
        {sdl(SDL_SCANCODE_RETURN, SDLK_RETURN), browser("Enter", "Enter")},
        {sdl(SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER), browser("NumpadEnter", "Enter")},
        {sdl(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE), browser("Backspace", "Backspace")},
        {sdl(SDL_SCANCODE_TAB, SDLK_TAB), browser("Tab", "Tab")},
        {sdl(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE), browser("Escape", "Escape")},
        {sdl(SDL_SCANCODE_UP, SDLK_UP), browser("ArrowUp", "ArrowUp")},
        {sdl(SDL_SCANCODE_DOWN, SDLK_DOWN), browser("ArrowDown", "ArrowDown")},
        {sdl(SDL_SCANCODE_LEFT, SDLK_LEFT), browser("ArrowLeft", "ArrowLeft")},
        {sdl(SDL_SCANCODE_RIGHT, SDLK_RIGHT), browser("ArrowRight", "ArrowRight")},
        {sdl(SDL_SCANCODE_END, SDLK_END), browser("End", "End")},
        {sdl(SDL_SCANCODE_HOME, SDLK_HOME), browser("Home", "Home")},
        {sdl(SDL_SCANCODE_INSERT, SDLK_INSERT), browser("Insert", "Insert")},
        {sdl(SDL_SCANCODE_DELETE, SDLK_DELETE), browser("Delete", "Delete")},
        {sdl(SDL_SCANCODE_PAGEUP, SDLK_PAGEUP), browser("PageUp", "PageUp")},
        {sdl(SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN), browser("PageDown", "PageDown")},
        {sdl(SDL_SCANCODE_SPACE, SDLK_SPACE), browser("Space", " ")},
        {sdl(SDL_SCANCODE_F1, SDLK_F1), browser("F1", "F1")},
        {sdl(SDL_SCANCODE_F10, SDLK_F10), browser("F10", "F10")},
        {sdl(SDL_SCANCODE_F11, SDLK_F11), browser("F11", "F11")},
        {sdl(SDL_SCANCODE_1, SDLK_1), browser("Digit1", "1")},
        {sdl(SDL_SCANCODE_0, SDLK_0), browser("Digit0", "0")},
        {sdl(SDL_SCANCODE_1, SDLK_AMPERSAND), browser("Digit1", "&")},  // AZERTY, unshifted
        {sdl(SDL_SCANCODE_1, SDLK_1, KMOD_LSHIFT), browser("Digit1", "!", true)},
        {sdl(SDL_SCANCODE_KP_0, SDLK_KP_0), browser("Numpad0", "0")},
        {sdl(SDL_SCANCODE_KP_1, SDLK_KP_1), browser("Numpad1", "1")},
        {sdl(SDL_SCANCODE_KP_9, SDLK_PAGEUP), browser("Numpad9", "PageUp")},  // Num Lock off
        {sdl(SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD), browser("NumpadDecimal", ".")},
        {sdl(SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS), browser("NumpadSubtract", "-")},
        {sdl(SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS), browser("NumpadAdd", "+")},
        {sdl(SDL_SCANCODE_KP_MULTIPLY, SDLK_KP_MULTIPLY), browser("NumpadMultiply", "*")},
        {sdl(SDL_SCANCODE_KP_DIVIDE, SDLK_KP_DIVIDE), browser("NumpadDivide", "/")},
        {sdl(SDL_SCANCODE_A, SDLK_a), browser("KeyA", "a")},
        {sdl(SDL_SCANCODE_A, SDLK_a, KMOD_LSHIFT), browser("KeyA", "A", true)},
        {sdl(SDL_SCANCODE_A, SDLK_a, KMOD_CAPS), browser("KeyA", "A")},
        {sdl(SDL_SCANCODE_A, SDLK_a, KMOD_CAPS | KMOD_RSHIFT), browser("KeyA", "a", true)},
        {sdl(SDL_SCANCODE_Q, SDLK_a), browser("KeyQ", "a")},  // AZERTY's A
        {sdl(SDL_SCANCODE_PERIOD, SDLK_PERIOD), browser("Period", ".")},
        {sdl(SDL_SCANCODE_MINUS, SDLK_MINUS), browser("Minus", "-")},
        {sdl(SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL), browser("KeyA", "a", false, true)},
        {sdl(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT), browser("Enter", "Enter", false, false, true)},
        {sdl(SDL_SCANCODE_COMMA, SDLK_COMMA), browser("Comma", ",")},
    };
    // A row asks only for equal answers and doesn't state the key itself; the code and key in the
    // message tell which row failed.
    for (const SameKey& c : cases)
        EXPECT_EQ(host::web::key_for(c.page), host::window::key_for(c.window)) << c.page.code << " " << c.page.key;
}

TEST(WebKeys, AKeyWithoutAPc98KeyTypesItsCharacterAsTheWindowsTextInputDoes) {
    using V = std::vector<std::uint16_t>;
    struct Case {
        KeyEvent e;
        V want;
    };
    // An empty want means the press types nothing, as for Ctrl with a letter, a modifier alone,
    // F12 and a dead key. The star on for_char needs a character that has a key, as 7 does.
    const Case cases[] = {
        {browser("Digit7", "7"), {*keys::for_char('7')}},
        {browser("Digit1", "!", true), keys::for_text("!")},  // the shifted digit's symbol
        {browser("Comma", ","), keys::for_text(",")},
        {browser("Semicolon", "ö"), keys::for_text("ö")},  // no Shift JIS: nothing
        {browser("IntlYen", "¥"), keys::for_text("¥")},
        {browser("KeyA", "a", false, true), {}},  // Ctrl: the browser's
        {browser("ShiftLeft", "Shift", true), {}},
        {browser("F12", "F12"), {}},
        {browser("Quote", "Dead"), {}},
    };
    for (const Case& c : cases) EXPECT_EQ(host::web::keys_for(c.e), c.want) << c.e.code << " " << c.e.key;
    // The yen row above takes its expectation from for_text, so it would also hold if both sides
    // gave nothing. Here the value is fixed: one key, with 0x5C, the place of the yen sign in JIS
    // X 0201.
    EXPECT_EQ(host::web::keys_for(browser("IntlYen", "¥")), V{keys::value(0, 0x5C)});
}

// Android's soft keyboards send keydown with an empty code: the same keys
// as a physical keyboard's.
TEST(WebKeys, ASoftKeyboardWithoutCodesTypesWhatAPhysicalOneDoes) {
    struct Case {
        KeyEvent soft, physical;
    };
    // In the first eight rows only the code differs, so key alone has to be enough to find the
    // same values. In the last row both codes are empty and both keys are names, not characters to
    // type.
    const Case cases[] = {
        {browser("", "Enter"), browser("Enter", "Enter")},
        {browser("", "Backspace"), browser("Backspace", "Backspace")},
        {browser("", "ArrowLeft"), browser("ArrowLeft", "ArrowLeft")},
        {browser("", "Escape"), browser("Escape", "Escape")},
        {browser("", "1"), browser("Digit1", "1")},
        {browser("", "0"), browser("Digit0", "0")},
        {browser("", "."), browser("Period", ".")},
        {browser("", "a"), browser("KeyA", "a")},
        {browser("", "Unidentified"), browser("", "Process")},  // the input method's: nothing
    };
    for (const Case& c : cases) {
        EXPECT_EQ(host::web::keys_for(c.soft), host::web::keys_for(c.physical)) << c.soft.key;
        EXPECT_EQ(host::web::kept_from_browser(c.soft), host::web::kept_from_browser(c.physical)) << c.soft.key;
    }
    // The loop shows only that Unidentified and Process agree; this shows that what they agree on
    // is nothing.
    EXPECT_TRUE(host::web::keys_for(browser("", "Unidentified")).empty());
}

TEST(WebKeys, KeysThatReachTheProgramAndF12AreKeptFromTheBrowser) {
    struct Case {
        KeyEvent e;
        bool kept;
    };
    // F12 is kept although keys_for gives nothing for it, so having key values isn't the whole
    // rule. F11, Ctrl with R and Shift alone stay with the browser.
    const Case cases[] = {
        {browser("Backspace", "Backspace"), true},
        {browser("Tab", "Tab"), true},
        {browser("ArrowDown", "ArrowDown"), true},
        {browser("F1", "F1"), true},
        {browser("Space", " "), true},
        {browser("Comma", ","), true},
        {browser("F12", "F12"), true},
        {browser("F11", "F11"), false},
        {browser("KeyR", "r", false, true), false},
        {browser("ShiftLeft", "Shift", true), false},
    };
    for (const Case& c : cases) EXPECT_EQ(host::web::kept_from_browser(c.e), c.kept) << c.e.code;
}

}  // namespace
