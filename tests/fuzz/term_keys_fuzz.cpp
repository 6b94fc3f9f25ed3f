// The terminal's key decoder on anything get_wch can return: characters of
// any value and key codes, including the codes defined for keypad sequences.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "host/terminal/term_keys.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    host::terminal::KeyDecoder decoder;
    int next = 0x300;
    for (const host::terminal::KeypadSequence& k : host::terminal::keypad_sequences()) decoder.add_code(next++, k.key);
    for (std::size_t i = 0; i + 5 <= size; i += 5) {
        std::uint32_t v = 0;
        std::memcpy(&v, data + i + 1, 4);
        const auto keys =
            data[i] & 1 ? decoder.from_code(static_cast<int>(v)) : decoder.from_char(static_cast<char32_t>(v));
        if (data[i] & 1 && keys.size() > 1) std::abort();
    }
    return 0;
}
