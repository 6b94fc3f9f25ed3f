// The program's texts as the PC-98 holds them: "肥満度チェック"_sjis is a
// const char* to the Shift JIS (CP932) bytes of the UTF-8 literal, ended by
// a NUL, converted while compiling. Both go the way of iconv's CP932, byte
// for byte. Malformed UTF-8, or a character that Shift JIS cannot write,
// stops the build at the literal.
//
//     using namespace pc98::literals;
//     const char* title = "肥満度チェック開始"_sjis;
#pragma once

#include <cstddef>
#include <string_view>

#include "machine/cp932.h"
#include "machine/cp932_table.h"

namespace pc98 {

// The literals must reach this header as UTF-8, not already converted by
// the compiler's execution character set.
static_assert(sizeof("\u3042") == 4 && static_cast<unsigned char>("\u3042"[0]) == 0xE3,
              "_sjis literals need UTF-8 string literals: compile with a UTF-8 execution character set");

// A string literal's bytes as a template argument.
template <std::size_t N>
struct fixed_string {
    char text[N]{};
    consteval fixed_string(const char (&s)[N]) {
        for (std::size_t i = 0; i < N; ++i) text[i] = s[i];
    }
};

namespace sjis_detail {

// Not constexpr: reaching one while converting a literal ends the constant
// evaluation there, and the compiler's message names the reason.
inline void malformed_utf8_in_sjis_literal() {}
inline void character_without_shift_jis_code_in_sjis_literal(char32_t) {}

// As long as the UTF-8 (Shift JIS never takes more bytes than UTF-8 for
// the same text); zero after the NUL.
template <std::size_t N>
struct Bytes {
    char data[N]{};
};

template <std::size_t N>
consteval Bytes<N> to_sjis(const fixed_string<N>& s) {
    Bytes<N> out{};
    const std::string_view text(s.text, N - 1);
    std::size_t o = 0;
    for (std::size_t i = 0; i < text.size();) {
        const machine::Utf8Char c = machine::read_utf8(text, i);
        if (c.length == 0) {
            malformed_utf8_in_sjis_literal();
            return out;
        }
        i += c.length;
        const int code =
            machine::cp932::code_of(machine::cp932_table::encode_cp, machine::cp932_table::encode_code, c.cp);
        if (code < 0) {
            character_without_shift_jis_code_in_sjis_literal(c.cp);
            return out;
        }
        if (code > 0xFF) out.data[o++] = static_cast<char>(code >> 8);
        out.data[o++] = static_cast<char>(code & 0xFF);
    }
    return out;
}

template <fixed_string S>
inline constexpr auto bytes = to_sjis(S);

}  // namespace sjis_detail

inline namespace literals {

template <fixed_string S>
consteval const char* operator""_sjis() {
    return sjis_detail::bytes<S>.data;
}

}  // namespace literals

}  // namespace pc98
