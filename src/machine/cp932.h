// Shift JIS (CP932) and Unicode, on the tables tools/make_cp932.cpp writes
// from iconv when the program is built: no iconv is needed at run time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "machine/utf8.h"

namespace machine {

// Shift JIS's double-byte characters: a lead byte, then a trail byte. Every
// other byte (0x80, 0xA0, 0xFD to 0xFF among them) is a character of its own.
constexpr bool is_sjis_lead(std::uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
constexpr bool is_sjis_trail(std::uint8_t b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

// One or two Shift JIS bytes to a code point; U+FFFD where CP932 has none.
// A byte that is no lead byte is a character of its own (trail is ignored).
char32_t sjis_to_codepoint(std::uint8_t lead, std::uint8_t trail = 0);

// A code point's Shift JIS bytes, one or two; none where CP932 has none.
std::optional<std::string> codepoint_to_sjis(char32_t cp);

// UTF-8 text to Shift JIS. Characters without a CP932 form, and bytes that
// are no well-formed UTF-8, are left out.
std::string utf8_to_sjis(std::string_view utf8);

// A step of the conversion, usable in constant expressions too (the
// program's "..."_sjis literals are converted by it while compiling).
namespace cp932 {

// A code point's code in the encode columns of cp932_table (cps ascending,
// codes alongside): below 0x100 one byte, otherwise lead << 8 | trail; -1
// where there is none. The search is written out rather than left to
// std::lower_bound, which costs clang's constant evaluator several times as
// much for every literal; a code point standing at its own index (ASCII
// does) is found without searching.
template <std::size_t N>
constexpr int code_of(const char32_t (&cps)[N], const std::uint16_t (&codes)[N], char32_t cp) {
    if (cp < N && cps[cp] == cp) return codes[cp];
    std::size_t lo = 0;
    std::size_t hi = N;
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (cps[mid] < cp)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo < N && cps[lo] == cp ? codes[lo] : -1;
}

}  // namespace cp932

}  // namespace machine
