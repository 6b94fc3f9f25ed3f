// Writes Shift JIS (CP932) in both directions as constexpr tables:
//   make_cp932 OUTPUT_HEADER
// Every code point and every Shift JIS code is put to the host's iconv one
// at a time, so the tables hold exactly what iconv does, and nothing is
// typed in by hand:
//   encode: each code point iconv turns into CP932, by code point, with its
//           one- or two-byte code (a code below 0x100 is one byte);
//   decode: each single byte and each lead/trail pair iconv turns into one
//           code point, by code, with that code point.
// Several code points may share a code (U+00A5 and U+005C both give 0x5C,
// U+301C and U+FF5E both 0x8160), and several codes a code point (the NEC
// and IBM copies of the IBM extensions), so neither table is the other
// turned round. ASCII must come through unchanged in both directions.
//
// At run time the decode table is the encode table turned round, each code
// read as the first of its code points in code order (put first where it is
// the one iconv decodes it to), and a short list of the decodes that this
// leaves out or gets otherwise: the codes no code point is written as.
#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "machine/cp932.h"

namespace {

struct Pair {
    char32_t cp;
    std::uint16_t code;
};

class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (ok()) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Converts the whole of `in`; false when iconv refuses any of it.
    bool convert(const char* in, std::size_t in_len, std::string& out) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char buf[16];
        char* ip = const_cast<char*>(in);
        char* op = buf;
        std::size_t il = in_len;
        std::size_t ol = sizeof buf;
        if (iconv(cd_, &ip, &il, &op, &ol) == static_cast<std::size_t>(-1) || il != 0) return false;
        // Anything held back for the end of the text (a stateful encoding
        // would need it; CP932 should leave nothing).
        if (iconv(cd_, nullptr, nullptr, &op, &ol) == static_cast<std::size_t>(-1)) return false;
        out.assign(buf, static_cast<std::size_t>(op - buf));
        return true;
    }

private:
    iconv_t cd_;
};

std::string utf32le(char32_t cp) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[i] = static_cast<char>((cp >> (8 * i)) & 0xFF);
    return s;
}

char32_t from_utf32le(const std::string& s) {
    char32_t cp = 0;
    for (int i = 3; i >= 0; --i) cp = cp << 8 | static_cast<std::uint8_t>(s[i]);
    return cp;
}

// One column of a table, 12 values a line.
template <class Value>
void write_column(std::ostream& out, const char* type, const char* name, const char* size_name,
                  const std::vector<Pair>& pairs, Value Pair::*column) {
    out << "inline constexpr " << type << " " << name << "[" << size_name << "] = {\n";
    char buf[16];
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        std::snprintf(buf, sizeof buf, "0x%04X,", static_cast<unsigned>(pairs[i].*column));
        out << buf << ((i + 1) % 12 == 0 || i + 1 == pairs.size() ? "\n" : "");
    }
    out << "};\n\n";
}

// Pairs in code order, compact, for the conversions at run time (the
// columns above serve the compiler): LEB128 numbers, first for each pair how
// far its code is past the previous one, then for each how far its code
// point is from the previous one (zigzag: even up, odd down). In code order
// the codes step by one and the code points of a row of kana or of the
// second level's kanji by little, so the packed table compresses to a third
// of what the columns do.
void write_packed(std::ostream& out, const char* name, const std::vector<Pair>& pairs) {
    std::vector<std::uint8_t> bytes;
    const auto number = [&](std::uint32_t v) {
        for (; v >= 0x80; v >>= 7) bytes.push_back(static_cast<std::uint8_t>(v | 0x80));
        bytes.push_back(static_cast<std::uint8_t>(v));
    };
    std::uint32_t code = 0;
    for (const Pair& p : pairs) {
        number(p.code - code);
        code = p.code;
    }
    std::int64_t cp = 0;
    for (const Pair& p : pairs) {
        const std::int64_t step = static_cast<std::int64_t>(p.cp) - cp;
        number(static_cast<std::uint32_t>(step >= 0 ? 2 * step : -2 * step - 1));
        cp = p.cp;
    }
    out << "inline constexpr std::size_t " << name << "_pairs = " << pairs.size() << ";\n"
        << "inline constexpr std::uint8_t " << name << "[] = {\n";
    char buf[8];
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(buf, sizeof buf, "0x%02X,", bytes[i]);
        out << buf << ((i + 1) % 16 == 0 || i + 1 == bytes.size() ? "\n" : "");
    }
    out << "};\n\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_cp932 OUTPUT_HEADER\n";
        return 2;
    }
    Converter to_sjis("CP932", "UTF-32LE");
    Converter to_unicode("UTF-32LE", "CP932");
    if (!to_sjis.ok() || !to_unicode.ok()) {
        std::cerr << "make_cp932: this iconv has no CP932\n";
        return 1;
    }

    std::vector<Pair> encode;
    std::string out;
    int swallowed = 0;
    for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
        if (cp >= 0xD800 && cp <= 0xDFFF) continue;  // surrogates are no characters
        const std::string in = utf32le(cp);
        if (!to_sjis.convert(in.data(), in.size(), out)) continue;
        // glibc swallows a few code points (the tag characters U+E0000-U+E007F)
        // without a byte: they have no code, and a literal must not lose them.
        if (out.empty()) {
            ++swallowed;
            continue;
        }
        if (out.size() == 1) {
            encode.push_back({cp, static_cast<std::uint8_t>(out[0])});
        } else if (out.size() == 2 && machine::is_sjis_lead(static_cast<std::uint8_t>(out[0])) &&
                   machine::is_sjis_trail(static_cast<std::uint8_t>(out[1]))) {
            encode.push_back({cp, static_cast<std::uint16_t>(static_cast<std::uint8_t>(out[0]) << 8 |
                                                             static_cast<std::uint8_t>(out[1]))});
        } else {
            std::fprintf(stderr, "make_cp932: U+%04X gives %zu bytes\n", static_cast<unsigned>(cp), out.size());
            return 1;
        }
    }

    std::vector<Pair> decode;
    auto add_code = [&](std::uint16_t code, const char* bytes, std::size_t n) {
        if (!to_unicode.convert(bytes, n, out) || out.size() != 4) return;
        decode.push_back({from_utf32le(out), code});
    };
    for (int b = 0; b < 0x100; ++b) {
        if (machine::is_sjis_lead(static_cast<std::uint8_t>(b))) continue;
        const char in[1] = {static_cast<char>(b)};
        add_code(static_cast<std::uint16_t>(b), in, 1);
    }
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (!machine::is_sjis_lead(static_cast<std::uint8_t>(lead))) continue;
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            if (!machine::is_sjis_trail(static_cast<std::uint8_t>(trail))) continue;
            const char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            add_code(static_cast<std::uint16_t>(lead << 8 | trail), in, 2);
        }
    }

    // ASCII stays ASCII, as the program's texts expect.
    for (char32_t c = 0; c < 0x80; ++c) {
        if (encode.size() < 0x80 || decode.size() < 0x80 || encode[c].cp != c || encode[c].code != c ||
            decode[c].code != c || decode[c].cp != c) {
            std::fprintf(stderr, "make_cp932: this iconv's CP932 changes ASCII 0x%02X\n", static_cast<unsigned>(c));
            return 1;
        }
    }

    // The encode pairs in code order, and for a code with several code points
    // the one it decodes to first; the decodes that leaves out.
    std::vector<bool> reads(0x10000, false);  // by code: iconv decodes it
    std::vector<char32_t> read_as(0x10000);   // ... to this
    for (const Pair& p : decode) {
        reads[p.code] = true;
        read_as[p.code] = p.cp;
    }
    const auto reads_back = [&](const Pair& p) { return reads[p.code] && read_as[p.code] == p.cp; };
    std::vector<Pair> by_code = encode;
    std::sort(by_code.begin(), by_code.end(), [&](const Pair& a, const Pair& b) {
        if (a.code != b.code) return a.code < b.code;
        if (reads_back(a) != reads_back(b)) return reads_back(a);
        return a.cp < b.cp;
    });
    std::vector<bool> turned_round(0x10000, false);  // by code: the first pair of the code reads back
    for (std::size_t i = 0; i < by_code.size(); ++i) {
        if (i > 0 && by_code[i - 1].code == by_code[i].code) continue;
        if (!reads[by_code[i].code]) {
            std::fprintf(stderr, "make_cp932: 0x%04X is written but does not read back\n",
                         static_cast<unsigned>(by_code[i].code));
            return 1;
        }
        turned_round[by_code[i].code] = reads_back(by_code[i]);
    }
    std::vector<Pair> extra;
    for (const Pair& p : decode)
        if (!turned_round[p.code]) extra.push_back(p);

    std::ofstream header(argv[1], std::ios::trunc);
    header << "// Generated by tools/make_cp932.cpp from the host's iconv; do not edit.\n"
           << "// Shift JIS (CP932) both ways: encode by code point, decode by code.\n"
           << "// A code below 0x100 is one byte, others are lead << 8 | trail.\n"
           << "#pragma once\n\n#include <cstddef>\n#include <cstdint>\n\n"
           << "namespace machine::cp932_table {\n\n"
           << "// encode_cp[i] is written as encode_code[i]; encode_cp ascends.\n"
           << "inline constexpr std::size_t encode_size = " << encode.size() << ";\n";
    write_column(header, "char32_t", "encode_cp", "encode_size", encode, &Pair::cp);
    write_column(header, "std::uint16_t", "encode_code", "encode_size", encode, &Pair::code);
    header << "// The encode columns as run-time conversions read them, in code order, each\n"
           << "// code's decode first where the code has several code points: see make_cp932.cpp.\n";
    write_packed(header, "encode_packed", by_code);
    header << "// The decodes that the encode table, turned round, leaves out.\n";
    write_packed(header, "decode_extra_packed", extra);
    header << "}  // namespace machine::cp932_table\n";
    header.flush();
    if (!header) {
        std::cerr << "make_cp932: cannot write " << argv[1] << "\n";
        return 1;
    }
    std::cout << "cp932: " << encode.size() << " code points to Shift JIS, " << decode.size()
              << " Shift JIS codes to code points, " << extra.size() << " of them not the encoding turned round ("
              << swallowed << " code points give no byte, left out)\n";
    return 0;
}
