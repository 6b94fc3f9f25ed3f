// Shift JIS (CP932) and Unicode, on the tables tools/make_cp932.cpp writes
// from iconv when the program is built: no iconv is needed at run time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace machine {

// One or two Shift JIS bytes to a code point; U+FFFD where CP932 has none.
// A byte that is no lead byte is a character of its own (trail is ignored).
char32_t sjis_to_codepoint(std::uint8_t lead, std::uint8_t trail = 0);

// A code point's Shift JIS bytes, one or two; none where CP932 has none.
std::optional<std::string> codepoint_to_sjis(char32_t cp);

// UTF-8 text to Shift JIS. Characters without a CP932 form, and bytes that
// are no well-formed UTF-8, are left out.
std::string utf8_to_sjis(std::string_view utf8);

std::string utf8_encode(char32_t cp);

// The steps of the conversion, usable in constant expressions too (the
// program's "..."_sjis literals are converted by them while compiling).
namespace cp932 {

struct Utf8Char {
    char32_t cp;
    std::size_t length;  // 0: the bytes at pos are no well-formed UTF-8
};

// The UTF-8 character starting at text[pos]. Overlong forms, surrogates,
// code points beyond U+10FFFF and characters cut short are malformed.
constexpr Utf8Char read_utf8(std::string_view text, std::size_t pos) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t b0 = byte(pos);
    if (b0 < 0x80) return {b0, 1};
    std::size_t length = 0;
    char32_t cp = 0;
    char32_t least = 0;
    if ((b0 & 0xE0) == 0xC0) {
        length = 2, cp = b0 & 0x1F, least = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        length = 3, cp = b0 & 0x0F, least = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        length = 4, cp = b0 & 0x07, least = 0x10000;
    } else {
        return {0, 0};
    }
    if (text.size() - pos < length) return {0, 0};
    for (std::size_t i = 1; i < length; ++i) {
        const std::uint8_t b = byte(pos + i);
        if ((b & 0xC0) != 0x80) return {0, 0};
        cp = cp << 6 | (b & 0x3F);
    }
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {0, 0};
    return {cp, length};
}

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
