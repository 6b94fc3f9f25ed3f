// UTF-8, read strictly and written: the one reader every part of the
// program that takes UTF-8 text goes through. It works in constant
// expressions too (the program's "..."_sjis literals are read by it while
// compiling).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace machine {

struct Utf8Char {
    char32_t cp;
    std::size_t length;  // 0: the bytes at pos are no well-formed UTF-8
};

// The UTF-8 character starting at text[pos], pos < text.size(). Overlong
// forms, surrogates, code points beyond U+10FFFF, characters cut short and
// bytes that begin no character (continuation bytes, 0xF8 to 0xFF) are
// malformed; a reader that goes on past one steps a single byte.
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

// How many bytes the character at text[pos] takes: its length, or 1 for a
// byte that is no UTF-8 and counts as a character of its own.
constexpr std::size_t utf8_step(std::string_view text, std::size_t pos) {
    const std::size_t n = read_utf8(text, pos).length;
    return n == 0 ? 1 : n;
}

// A code point's UTF-8 bytes.
std::string utf8_encode(char32_t cp);

}  // namespace machine
