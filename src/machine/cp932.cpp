#include "cp932.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "machine/cp932_table.h"

namespace machine {

namespace {

void append_code(std::string& out, int code) {
    if (code > 0xFF) out += static_cast<char>(code >> 8);
    out += static_cast<char>(code & 0xFF);
}

// The encode table, unpacked from cp932_table::encode_packed when a code
// point is first converted: code points ascending, each with its code.
struct Pair {
    char32_t cp;
    std::uint16_t code;
};

const std::vector<Pair>& encoding() {
    static const std::vector<Pair> table = [] {
        std::vector<Pair> pairs(cp932_table::encode_packed_pairs);
        const std::uint8_t* p = std::begin(cp932_table::encode_packed);
        const std::uint8_t* const end = std::end(cp932_table::encode_packed);
        const auto number = [&] {
            std::uint32_t v = 0;
            for (int shift = 0; p < end && shift < 32; shift += 7) {
                const std::uint8_t b = *p++;
                v |= static_cast<std::uint32_t>(b & 0x7F) << shift;
                if (!(b & 0x80)) break;
            }
            return v;
        };
        std::uint32_t code = 0, cp = 0;
        for (Pair& pair : pairs) pair.code = static_cast<std::uint16_t>(code += number());
        for (Pair& pair : pairs) {
            const std::uint32_t step = number();
            cp = step & 1 ? cp - (step + 1) / 2 : cp + step / 2;
            pair.cp = static_cast<char32_t>(cp);
        }
        std::sort(pairs.begin(), pairs.end(), [](const Pair& x, const Pair& y) { return x.cp < y.cp; });
        return pairs;
    }();
    return table;
}

int code_of(char32_t cp) {
    const std::vector<Pair>& e = encoding();
    const auto it = std::lower_bound(e.begin(), e.end(), cp, [](const Pair& x, char32_t c) { return x.cp < c; });
    return it != e.end() && it->cp == cp ? it->code : -1;
}

}  // namespace

char32_t sjis_to_codepoint(std::uint8_t lead, std::uint8_t trail) {
    using cp932_table::decode_code;
    const auto code = static_cast<std::uint16_t>(is_sjis_lead(lead) ? lead << 8 | trail : lead);
    const std::uint16_t* it = std::lower_bound(std::begin(decode_code), std::end(decode_code), code);
    return it != std::end(decode_code) && *it == code ? cp932_table::decode_cp[it - decode_code] : U'\uFFFD';
}

std::optional<std::string> codepoint_to_sjis(char32_t cp) {
    const int code = code_of(cp);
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
        const int code = code_of(c.cp);
        if (code >= 0) append_code(out, code);
    }
    return out;
}

}  // namespace machine
