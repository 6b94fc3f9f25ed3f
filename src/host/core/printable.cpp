#include "printable.h"

#include "machine/utf8.h"

namespace host {

namespace {

// The length of the UTF-8 character at the start of s if it is well formed
// and safe to show, 0 when it is not.
std::size_t printable_utf8(std::string_view s) {
    const machine::Utf8Char c = machine::read_utf8(s, 0);
    const bool c1_control = c.cp >= 0x80 && c.cp <= 0x9F;
    // Bidirectional overrides and isolates reorder what follows them.
    const bool bidi = (c.cp >= 0x202A && c.cp <= 0x202E) || (c.cp >= 0x2066 && c.cp <= 0x2069);
    return c1_control || bidi ? 0 : c.length;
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
        if (b >= 0x20 && b < 0x7F) {
            out += static_cast<char>(b);
            ++i;
        } else if (const std::size_t n = b >= 0x80 ? printable_utf8(text.substr(i)) : 0) {
            out.append(text.substr(i, n));
            i += n;
        } else {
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
