// The terminal's key decoder on anything get_wch can return: characters of
// any value and key codes, including the codes defined for keypad sequences,
// read one by one or drained as the host drains them, with the start's late
// replies expected or not.
#include <curses.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "host/terminal/term_keys.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    host::terminal::KeyDecoder decoder;
    int next = 0x300;
    for (const host::terminal::KeypadSequence& k : host::terminal::keypad_sequences()) decoder.add_code(next++, k.key);
    if (size > 0 && data[0] & 1) decoder.expect_late_replies();
    std::size_t reads = 0;
    for (std::size_t i = 1; i + 5 <= size; i += 5) {
        std::uint32_t v = 0;
        std::memcpy(&v, data + i + 1, 4);
        const auto keys =
            data[i] & 1 ? decoder.from_code(static_cast<int>(v)) : decoder.from_char(static_cast<char32_t>(v));
        if (data[i] & 1 && keys.size() > 1) std::abort();
        ++reads;
    }
    // The same input drained: as get_wch gives it, in batches of any size.
    std::size_t at = 1;
    const std::size_t batch = size > 1 ? 1 + data[1] % 8 : 1;
    for (int round = 0; round < 64 && at + 5 <= size; ++round) {
        const auto got = decoder.drain(
            [&](wint_t& wc) {
                if (at + 5 > size) return ERR;
                std::uint32_t v = 0;
                std::memcpy(&v, data + at + 1, 4);
                const bool code = data[at] & 1;
                at += 5;
                // plain characters as a terminal sends them (Esc and ASCII mostly)
                wc = code ? static_cast<wint_t>(v) : static_cast<wint_t>(v % 0x110000);
                return code ? KEY_CODE_YES : OK;
            },
            batch);
        if (got.keys.size() > reads * 8 + 8) std::abort();  // a read gives a few keys at most
    }
    return 0;
}
