#include "cp932.h"

#include <algorithm>
#include <iterator>

#include "machine/cp932_table.h"

namespace machine {

namespace {

void append_code(std::string& out, int code) {
    if (code > 0xFF) out += static_cast<char>(code >> 8);
    out += static_cast<char>(code & 0xFF);
}

}  // namespace

char32_t sjis_to_codepoint(std::uint8_t lead, std::uint8_t trail) {
    using cp932_table::decode_code;
    const auto code = static_cast<std::uint16_t>(is_sjis_lead(lead) ? lead << 8 | trail : lead);
    const std::uint16_t* it = std::lower_bound(std::begin(decode_code), std::end(decode_code), code);
    return it != std::end(decode_code) && *it == code ? cp932_table::decode_cp[it - decode_code] : U'\uFFFD';
}

std::optional<std::string> codepoint_to_sjis(char32_t cp) {
    const int code = cp932::code_of(cp932_table::encode_cp, cp932_table::encode_code, cp);
    if (code < 0) return std::nullopt;
    std::string s;
    append_code(s, code);
    return s;
}

std::string utf8_to_sjis(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const Utf8Char c = read_utf8(utf8, i);
        if (c.length == 0) {
            ++i;  // a stray byte: skip it and read on
            continue;
        }
        i += c.length;
        const int code = cp932::code_of(cp932_table::encode_cp, cp932_table::encode_code, c.cp);
        if (code >= 0) append_code(out, code);
    }
    return out;
}

}  // namespace machine
