/*
 * Turns Shift JIS bytes into code points and UTF-8 through lookup arrays that iconv fills once, on
 * first use. Strings and text-plane rows are walked from the left, a lead byte taking its partner
 * with it, so a double-byte character comes out as one code point. Whatever cannot be converted
 * becomes U+FFFD instead of stopping the walk.
 */
#include "sjis.h"

#include <iconv.h>

#include <array>
#include <mutex>

namespace machine {

namespace {

// Decoded once for every single byte and every two-byte code; CP932 through
// iconv, so no table is typed in by hand.
class Cp932Table {
public:
    Cp932Table() {
        iconv_t cd = iconv_open("UTF-32LE", "CP932");
        for (int b = 0; b < 256; ++b) single_[b] = convert(cd, static_cast<std::uint8_t>(b), 0, 1);
        for (int lead = 0x81; lead <= 0xFC; ++lead) {
            if (!is_sjis_lead(static_cast<std::uint8_t>(lead))) continue;
            for (int trail = 0x40; trail <= 0xFC; ++trail)
                double_[index(lead, trail)] =
                    convert(cd, static_cast<std::uint8_t>(lead), static_cast<std::uint8_t>(trail), 2);
        }
        iconv_close(cd);
    }
    char32_t single(std::uint8_t b) const { return single_[b]; }
    char32_t pair(std::uint8_t lead, std::uint8_t trail) const {
        if (!is_sjis_lead(lead) || !is_sjis_trail(trail)) return U'\uFFFD';
        return double_[index(lead, trail)];
    }

private:
    // One row of 256 per lead byte, counted from 0x80: 0x81 0x40 lands at 1 * 256 + 64 = 320, and
    // 0xFC 0xFC at 31996, inside the 32768 entries.
    static std::size_t index(int lead, int trail) { return static_cast<std::size_t>(lead - 0x80) * 256 + trail; }
    static char32_t convert(iconv_t cd, std::uint8_t a, std::uint8_t b, std::size_t n) {
        // Without a converter the table still works for ASCII, which maps to itself; every other
        // code is U+FFFD.
        if (cd == reinterpret_cast<iconv_t>(-1)) return n == 1 && a < 0x80 ? a : U'\uFFFD';
        char in[2] = {static_cast<char>(a), static_cast<char>(b)};
        char32_t out[4] = {};
        char* ip = in;
        char* op = reinterpret_cast<char*>(out);
        std::size_t il = n;
        std::size_t ol = sizeof out;
        // Puts the converter back in its initial state, so that a code that failed leaves nothing
        // behind for the next one.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        // Accepts exactly one code point: all input used and 4 of the 16 output bytes filled,
        // leaving 12.
        if (iconv(cd, &ip, &il, &op, &ol) == static_cast<std::size_t>(-1) || il != 0 || ol != sizeof out - 4)
            return U'\uFFFD';
        return out[0];
    }
    std::array<char32_t, 256> single_{};
    std::array<char32_t, 128 * 256> double_{};
};

const Cp932Table& table() {
    // A function-local static is built by the first caller while other threads wait; afterwards it
    // is only read.
    static const Cp932Table t;
    return t;
}

}  // namespace

char32_t sjis_to_codepoint(std::uint8_t lead, std::uint8_t trail) {
    if (is_sjis_lead(lead)) return table().pair(lead, trail);
    return table().single(lead);
}

std::string utf8_encode(char32_t cp) {
    std::string s;
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        // Three bytes carry 4 + 6 + 6 bits: U+3042 gives E3 81 82.
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (cp >> 18));
        s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return s;
}

std::string sjis_to_utf8(const std::string& sjis) {
    std::string out;
    for (std::size_t i = 0; i < sjis.size(); ++i) {
        const auto b = static_cast<std::uint8_t>(sjis[i]);
        // A lead as the last byte has no partner and is decoded alone. Elsewhere it consumes the
        // next byte even if that is no valid trail, and the two give one U+FFFD.
        if (is_sjis_lead(b) && i + 1 < sjis.size()) {
            out += utf8_encode(sjis_to_codepoint(b, static_cast<std::uint8_t>(sjis[i + 1])));
            ++i;
        } else {
            out += utf8_encode(sjis_to_codepoint(b));
        }
    }
    return out;
}

std::vector<RowChar> decode_row(const TextPlane& text, int row) {
    std::vector<RowChar> chars;
    chars.reserve(TextPlane::cols);
    for (int c = 1; c <= TextPlane::cols; ++c) {
        const Cell& cell = text.at(c, row);
        // A lead in the last column has no cell to its right to read, so it is entered with width
        // 1.
        if (cell.kind == CellKind::lead && c < TextPlane::cols) {
            chars.push_back({c, 2, sjis_to_codepoint(cell.byte, text.at(c + 1, row).byte)});
            ++c;
        } else {
            chars.push_back({c, 1, sjis_to_codepoint(cell.byte)});
        }
    }
    return chars;
}

std::string row_to_utf8(const TextPlane& text, int row) {
    std::string s;
    for (const RowChar& ch : decode_row(text, row)) s += utf8_encode(ch.cp);
    return s;
}

}  // namespace machine
