// The window's text input on any bytes (SDL hands on what the input method
// gives), mixed with key presses whose text input follows them.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "host/window/sdl_keys.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    host::window::KeyInput input;
    std::size_t i = 0;
    while (i < size) {
        const std::uint8_t op = data[i++];
        if (op & 0x80) {
            // a key press: its scancode and key code from the next bytes
            if (i + 2 > size) break;
            SDL_Keysym k{};
            k.scancode = static_cast<SDL_Scancode>(data[i] % SDL_NUM_SCANCODES);
            k.sym = SDL_GetKeyFromScancode(k.scancode);
            k.mod = static_cast<Uint16>(data[i + 1] << 4);
            i += 2;
            input.key_down(k);
        } else {
            // text input of up to 31 bytes, as SDL's event holds it
            const std::size_t n = std::min<std::size_t>(op & 31, size - i);
            input.text(std::string_view(reinterpret_cast<const char*>(data + i), n));
            i += n;
        }
    }
    return 0;
}
