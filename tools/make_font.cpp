// Builds a character generator table from GNU Unifont's Japanese glyphs:
//   make_font UNIFONT_JP.HEX OUTPUT.cpp [--table NAME] [--text FILE...]
// Every Shift JIS code is decoded with CP932 (the same decoding the machine
// uses to show its text) and given the Unifont glyph of its code point.
// Single-byte codes get 8 x 16 glyphs, double-byte codes 16 x 16; a
// double-byte character that Unifont draws only 8 pixels wide is centred in
// its 16 pixels, and box-drawing strokes are carried on to the cell's edges
// so that frames join up. Codes without a glyph are left blank.
//
// The table is render::font_table::NAME (default: program, the one the
// program draws with). With --text, the double-byte codes keep their glyphs
// only if their character is written in one of the files, as UTF-8 or as a
// \u or \U escape: given the program's sources, that is every double-byte
// character the program can put on the screen (its texts are "..."_sjis
// literals; what a person types into a field is ASCII), in a table a
// fiftieth of the whole, for the page, which is downloaded each time it
// runs. The single-byte codes keep theirs all the same.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "machine/cp932.h"
#include "machine/sjis.h"
#include "machine/utf8.h"

namespace {

struct HexGlyph {
    int width;                          // 8 or 16
    std::array<std::uint8_t, 32> bits;  // 16 rows of width / 8 bytes
};

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool read_hex(const char* path, std::unordered_map<char32_t, HexGlyph>& glyphs) {
    std::ifstream in(path);
    if (!in) return false;
    std::string line;
    int line_no = 0;
    while (std::getline(in, line)) {
        ++line_no;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        const std::size_t colon = line.find(':');
        const std::string digits = colon == std::string::npos ? std::string() : line.substr(colon + 1);
        if (colon == std::string::npos || (digits.size() != 32 && digits.size() != 64)) {
            std::cerr << path << ":" << line_no << ": not a glyph line\n";
            return false;
        }
        const char32_t cp = static_cast<char32_t>(std::stoul(line.substr(0, colon), nullptr, 16));
        HexGlyph g{static_cast<int>(digits.size() / 4), {}};
        for (std::size_t i = 0; i < digits.size() / 2; ++i) {
            const int hi = hex_digit(digits[2 * i]);
            const int lo = hex_digit(digits[2 * i + 1]);
            if (hi < 0 || lo < 0) {
                std::cerr << path << ":" << line_no << ": bad hex digit\n";
                return false;
            }
            g.bits[i] = static_cast<std::uint8_t>(hi << 4 | lo);
        }
        glyphs[cp] = g;
    }
    return true;
}

using Full = std::array<std::uint8_t, 32>;  // 16 rows of left byte, right byte

bool is_box_drawing(char32_t cp) { return cp >= 0x2500 && cp <= 0x257F; }

// An 8-pixel glyph in the middle of 16 pixels.
Full centre(const HexGlyph& g, bool join_edges) {
    Full f{};
    for (int r = 0; r < 16; ++r) {
        std::uint16_t row = static_cast<std::uint16_t>(g.bits[r] << 4);
        if (join_edges) {
            if (g.bits[r] & 0x80) row |= 0xF000;
            if (g.bits[r] & 0x01) row |= 0x000F;
        }
        f[2 * r] = static_cast<std::uint8_t>(row >> 8);
        f[2 * r + 1] = static_cast<std::uint8_t>(row & 0xFF);
    }
    return f;
}

bool blank(const std::uint8_t* bits, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        if (bits[i]) return false;
    return true;
}

void write_bytes(std::ostream& out, const std::uint8_t* bits, std::size_t n) {
    char buf[8];
    for (std::size_t i = 0; i < n; ++i) {
        std::snprintf(buf, sizeof buf, "0x%02X,", bits[i]);
        out << buf;
    }
}

// The glyph numbers of the double-byte codes in order, as runs (see
// font_table.h): glyphs are numbered as their first code comes, so the
// numbers mostly count up and the runs are few.
std::vector<std::uint8_t> index_runs(const std::array<std::array<std::uint16_t, 189>, 60>& index) {
    std::vector<std::uint8_t> runs;
    std::uint16_t next = 1;
    int counting = 0, blanks = 0;
    const auto flush = [&] {
        for (; counting > 0; counting -= std::min(counting, 0x7F)) runs.push_back(std::min(counting, 0x7F));
        for (; blanks > 0; blanks -= std::min(blanks, 0x7E)) runs.push_back(0x80 | std::min(blanks, 0x7E));
        counting = blanks = 0;
    };
    for (const auto& row : index)
        for (const std::uint16_t glyph : row) {
            if (glyph == next) {
                if (blanks) flush();
                ++counting;
                ++next;
            } else if (glyph == 0) {
                if (counting) flush();
                ++blanks;
            } else {
                flush();
                runs.push_back(0xFF);
                runs.push_back(static_cast<std::uint8_t>(glyph & 0xFF));
                runs.push_back(static_cast<std::uint8_t>(glyph >> 8));
            }
        }
    flush();
    return runs;
}

// The characters a source file writes: every character beyond ASCII in its
// UTF-8 text, and every \u and \U escape (comments too; a character more
// costs a glyph, one less a blank on the screen).
bool read_characters(const char* path, std::set<char32_t>& chars) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text_stream;
    text_stream << in.rdbuf();
    const std::string text = text_stream.str();
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == 'u' || text[i + 1] == 'U')) {
            const std::size_t digits = text[i + 1] == 'u' ? 4 : 8;
            char32_t cp = 0;
            std::size_t n = 0;
            for (; n < digits && i + 2 + n < text.size() && hex_digit(text[i + 2 + n]) >= 0; ++n)
                cp = cp << 4 | static_cast<char32_t>(hex_digit(text[i + 2 + n]));
            if (n == digits) chars.insert(cp);
            i += 2;
            continue;
        }
        const machine::Utf8Char c = machine::read_utf8(text, i);
        if (c.length > 1) chars.insert(c.cp);
        i += c.length == 0 ? 1 : c.length;
    }
    return true;
}

struct Arguments {
    const char* hex = nullptr;
    const char* output = nullptr;
    std::string table = "program";
    bool subset = false;  // --text given
    std::vector<const char*> texts;
};

bool parse_arguments(int argc, char** argv, Arguments& a) {
    if (argc < 3) return false;
    a.hex = argv[1];
    a.output = argv[2];
    for (int i = 3; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--table" && i + 1 < argc) {
            a.table = argv[++i];
        } else if (arg == "--text") {
            a.subset = true;
        } else if (a.subset && arg.rfind("--", 0) != 0) {
            a.texts.push_back(argv[i]);
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Arguments args;
    if (!parse_arguments(argc, argv, args)) {
        std::cerr << "usage: make_font UNIFONT_JP.HEX OUTPUT.cpp [--table NAME] [--text FILE...]\n";
        return 2;
    }
    std::unordered_map<char32_t, HexGlyph> glyphs;
    if (!read_hex(args.hex, glyphs)) {
        std::cerr << "make_font: cannot read " << args.hex << "\n";
        return 1;
    }
    std::set<char32_t> written;
    for (const char* path : args.texts)
        if (!read_characters(path, written)) {
            std::cerr << "make_font: cannot read " << path << "\n";
            return 1;
        }

    // Single-byte codes: ASCII and the half-width katakana.
    std::array<std::array<std::uint8_t, 16>, 256> half{};
    int half_count = 0;
    for (int b = 0; b < 256; ++b) {
        if (!((b >= 0x20 && b <= 0x7E) || (b >= 0xA1 && b <= 0xDF))) continue;
        const char32_t cp = machine::sjis_to_codepoint(static_cast<std::uint8_t>(b));
        const auto it = glyphs.find(cp);
        if (it == glyphs.end() || it->second.width != 8) continue;
        std::copy_n(it->second.bits.begin(), 16, half[b].begin());
        ++half_count;
    }

    // Double-byte codes: lead bytes 0x81-0x9F and 0xE0-0xFC, trail bytes
    // 0x40-0xFC. Glyph 0 is the blank one; equal glyphs are stored once.
    std::vector<Full> full{Full{}};
    std::map<Full, std::uint16_t> seen{{Full{}, 0}};
    std::array<std::array<std::uint16_t, 189>, 60> index{};
    int full_codes = 0, narrow = 0, no_glyph = 0;
    int slot = 0;
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (!machine::is_sjis_lead(static_cast<std::uint8_t>(lead))) continue;
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            if (!machine::is_sjis_trail(static_cast<std::uint8_t>(trail))) continue;
            const char32_t cp =
                machine::sjis_to_codepoint(static_cast<std::uint8_t>(lead), static_cast<std::uint8_t>(trail));
            // Undefined codes and the user-defined characters (private use) stay blank.
            if (cp == U'\uFFFD' || (cp >= 0xE000 && cp <= 0xF8FF)) continue;
            if (args.subset && !written.contains(cp)) continue;
            const auto it = glyphs.find(cp);
            if (it == glyphs.end()) {
                ++no_glyph;
                continue;
            }
            Full f{};
            if (it->second.width == 16) {
                f = it->second.bits;
            } else {
                f = centre(it->second, is_box_drawing(cp));
                ++narrow;
            }
            if (blank(f.data(), f.size())) continue;
            auto [pos, added] = seen.emplace(f, static_cast<std::uint16_t>(full.size()));
            if (added) full.push_back(f);
            index[slot][trail - 0x40] = pos->second;
            ++full_codes;
        }
        ++slot;
    }

    std::ofstream out(args.output, std::ios::trunc);
    out << "// Generated by tools/make_font.cpp from " << args.hex << "; do not edit.\n"
        << "#include \"render/font_table.h\"\n\nnamespace render::font_table {\n\nnamespace {\n\n"
        << "const std::uint8_t half[256][16] = {\n";
    for (const auto& g : half) {
        out << "{";
        write_bytes(out, g.data(), g.size());
        out << "},\n";
    }
    const std::vector<std::uint8_t> runs = index_runs(index);
    out << "};\n\nconst std::uint8_t index_runs[] = {\n";
    write_bytes(out, runs.data(), runs.size());
    out << "\n};\n";
    // The left halves of all glyphs, then the right halves, rows 0-14: strokes
    // line up from row to row within a half, so the table compresses about
    // 15 % better so than row by row across the glyph (the page's transfer).
    // The bottom row is blank in all but a few halves: those few follow.
    std::vector<std::uint8_t> bottom;
    for (const int side : {0, 1}) {
        out << "\nconst std::uint8_t " << (side == 0 ? "left" : "right") << "[][15] = {\n";
        for (std::size_t n = 0; n < full.size(); ++n) {
            std::uint8_t rows[16];
            for (int r = 0; r < 16; ++r) rows[r] = full[n][2 * r + side];
            out << "{";
            write_bytes(out, rows, 15);
            out << "},\n";
            if (rows[15]) {
                const std::size_t half_no = n * 2 + static_cast<std::size_t>(side);
                bottom.insert(bottom.end(), {static_cast<std::uint8_t>(half_no & 0xFF),
                                             static_cast<std::uint8_t>(half_no >> 8 & 0xFF),
                                             static_cast<std::uint8_t>(half_no >> 16), rows[15]});
            }
        }
        out << "};\n";
    }
    // An empty array is no C++: a table without bottom rows has one unused byte.
    out << "\nconst std::uint8_t bottom[] = {\n";
    write_bytes(out, bottom.data(), bottom.size());
    out << (bottom.empty() ? "0" : "") << "\n};\n\n}  // namespace\n\n"
        << "extern const Table " << args.table << ";  // external, as const alone would not be\n"
        << "const Table " << args.table << " = {\"" << args.hex
        << "\", half, index_runs, sizeof index_runs, left, right, " << full.size() << ", bottom, " << bottom.size()
        << "};\n\n}  // namespace render::font_table\n";
    out.flush();
    if (!out) {
        std::cerr << "make_font: cannot write " << args.output << "\n";
        return 1;
    }
    const std::size_t bytes = sizeof half + runs.size() + full.size() * sizeof(Full);
    std::cout << "font " << args.table << ": " << half_count << " half-width and " << full_codes
              << " full-width codes (" << narrow << " centred, " << no_glyph << " without a glyph), " << full.size()
              << " distinct glyphs, " << bytes << " bytes\n";
    return 0;
}
