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

struct Pair {
    char32_t cp;
    std::uint16_t code;
};

// n pairs packed by tools/make_cp932.cpp, in code order.
std::vector<Pair> unpack(const std::uint8_t* p, const std::uint8_t* const end, std::size_t n) {
    std::vector<Pair> pairs(n);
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
    return pairs;
}

std::vector<Pair> encode_pairs() {
    return unpack(std::begin(cp932_table::encode_packed), std::end(cp932_table::encode_packed),
                  cp932_table::encode_packed_pairs);
}

// The encode table, unpacked when a code point is first converted: code
// points ascending, each with its code.
const std::vector<Pair>& encoding() {
    static const std::vector<Pair> table = [] {
        std::vector<Pair> pairs = encode_pairs();
        std::sort(pairs.begin(), pairs.end(), [](const Pair& x, const Pair& y) { return x.cp < y.cp; });
        return pairs;
    }();
    return table;
}

// The decode table, codes ascending, made when a code is first read: the
// encode table turned round (each code as the first of its code points,
// which make_cp932 puts first where it is the one the code reads as), with
// the codes that leaves out (the NEC and IBM copies) or reads otherwise.
const std::vector<Pair>& decoding() {
    static const std::vector<Pair> table = [] {
        const std::vector<Pair> encoded = encode_pairs();
        const std::vector<Pair> extra =
            unpack(std::begin(cp932_table::decode_extra_packed), std::end(cp932_table::decode_extra_packed),
                   cp932_table::decode_extra_packed_pairs);
        std::vector<Pair> pairs;
        pairs.reserve(encoded.size() + extra.size());
        auto e = encoded.begin();
        for (auto x = extra.begin(); e != encoded.end() || x != extra.end();) {
            const bool from_extra = x != extra.end() && (e == encoded.end() || x->code <= e->code);
            const Pair p = from_extra ? *x++ : *e;
            pairs.push_back(p);
            while (e != encoded.end() && e->code == p.code) ++e;
        }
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
    const auto code = static_cast<std::uint16_t>(is_sjis_lead(lead) ? lead << 8 | trail : lead);
    const std::vector<Pair>& d = decoding();
    const auto it =
        std::lower_bound(d.begin(), d.end(), code, [](const Pair& x, std::uint16_t c) { return x.code < c; });
    return it != d.end() && it->code == code ? it->cp : U'\uFFFD';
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
