#include "printable.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "machine/utf8.h"

namespace host {

namespace {

struct Range {
    char32_t first;
    char32_t last;
};

// The characters of Unicode's general categories Cf (format), Zl and Zp (the
// line and paragraph separators) and Co (private use), as Unicode 14.0 has
// them: a terminal shows them as nothing, or they move or hide what follows
// (bidirectional marks and overrides, zero-width spaces, tags), or they are
// whatever a font makes of them. tests/unit/invisible_ranges.py checks this
// table against Python's unicodedata.
// invisible ranges begin
constexpr Range invisible_ranges[] = {
    {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},     {0x070F, 0x070F},
    {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x180E, 0x180E},   {0x200B, 0x200F},     {0x2028, 0x202E},
    {0x2060, 0x2064},   {0x2066, 0x206F},   {0xE000, 0xF8FF},   {0xFEFF, 0xFEFF},     {0xFFF9, 0xFFFB},
    {0x110BD, 0x110BD}, {0x110CD, 0x110CD}, {0x13430, 0x13438}, {0x1BCA0, 0x1BCA3},   {0x1D173, 0x1D17A},
    {0xE0001, 0xE0001}, {0xE0020, 0xE007F}, {0xF0000, 0xFFFFD}, {0x100000, 0x10FFFD},
};
// invisible ranges end

bool invisible(char32_t cp) {
    // The ranges are in order and apart: the first that does not end before
    // cp is the only one that can hold it.
    const auto* r = std::lower_bound(std::begin(invisible_ranges), std::end(invisible_ranges), cp,
                                     [](const Range& range, char32_t c) { return range.last < c; });
    return r != std::end(invisible_ranges) && r->first <= cp;
}

}  // namespace

std::string printable(std::string_view text, std::size_t max_chars) {
    static const char hex[] = "0123456789abcdef";
    std::string out;
    std::size_t chars = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (chars == max_chars) {
            out += "…";
            break;
        }
        const auto b = static_cast<unsigned char>(text[i]);
        const machine::Utf8Char c = b >= 0x80 ? machine::read_utf8(text, i) : machine::Utf8Char{b, 1};
        if (b >= 0x20 && b < 0x7F) {
            out += static_cast<char>(b);
            ++i;
        } else if (c.length > 1 && invisible(c.cp)) {
            char buf[16];
            std::snprintf(buf, sizeof buf, "\\u{%04x}", static_cast<unsigned>(c.cp));
            out += buf;
            i += c.length;
        } else if (c.length > 1 && !(c.cp >= 0x80 && c.cp <= 0x9F)) {
            out.append(text.substr(i, c.length));
            i += c.length;
        } else {
            // C0 and C1 controls, DEL, and bytes that are no UTF-8.
            out += "\\x";
            out += hex[b >> 4];
            out += hex[b & 15];
            ++i;
        }
        ++chars;
    }
    return out;
}

}  // namespace host
