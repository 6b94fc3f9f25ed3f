// The page's character generator (cmake/font.cmake): the double-byte
// glyphs of the characters the program's sources hold, and no others, each
// the whole font's. The page's frames are compared with the replay's by the
// browser tests; this holds every literal, whether a session shows it or not.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "machine/cp932.h"
#include "render/font.h"
#include "render/font_table.h"

namespace render::font_table {
extern const Table page;  // generated with the page's choice of glyphs
}

namespace {

namespace font = render::font;

std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The string literals of a C++ source that end in _sjis (the program's
// texts), comments and character literals passed over: each literal's text
// between its quotes, escapes as written.
std::vector<std::string> sjis_literals(const std::string& s) {
    std::vector<std::string> found;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s.compare(i, 2, "//") == 0) {
            i = s.find('\n', i);
        } else if (s.compare(i, 2, "/*") == 0) {
            i = s.find("*/", i + 2);
            if (i != std::string::npos) ++i;
        } else if (s[i] == '\'' && !(i > 0 && std::isdigit(static_cast<unsigned char>(s[i - 1])))) {
            for (++i; i < s.size() && s[i] != '\''; ++i) i += s[i] == '\\';
        } else if (s[i] == '"') {
            std::string body;
            for (++i; i < s.size() && s[i] != '"'; ++i) {
                if (s[i] == '\\' && i + 1 < s.size()) body += s[i++];
                body += s[i];
            }
            if (s.compare(i + 1, 5, "_sjis") == 0) found.push_back(body);
        }
        if (i == std::string::npos) break;
    }
    return found;
}

// The characters of every "..."_sjis literal in the program's sources, read
// here on their own: a literal the table's generator overlooked shows.
std::set<char32_t> literal_characters() {
    std::set<char32_t> chars;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(HIMANDO_SOURCE_DIR "/src")) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".cpp" && ext != ".h") continue;
        for (const std::string& body : sjis_literals(read_file(entry.path()))) {
            for (std::size_t i = 0; i < body.size();) {
                if (body[i] == '\\') {
                    // \u and \U name a character; \n, \" and the like are ASCII.
                    const std::size_t digits = body[i + 1] == 'u' ? 4 : body[i + 1] == 'U' ? 8 : 0;
                    EXPECT_TRUE(digits || std::string_view("ntr0\\\"'").find(body[i + 1]) != std::string::npos)
                        << entry.path() << ": an escape this test does not read in " << body;
                    if (digits)
                        chars.insert(static_cast<char32_t>(std::stoul(body.substr(i + 2, digits), nullptr, 16)));
                    i += 2 + digits;
                    continue;
                }
                const machine::Utf8Char c = machine::read_utf8(body, i);
                EXPECT_NE(c.length, 0u) << entry.path() << ": malformed UTF-8 in " << body;
                if (c.length == 0) break;
                chars.insert(c.cp);
                i += c.length;
            }
        }
    }
    return chars;
}

bool same(const std::uint8_t* a, const std::uint8_t* b) { return std::memcmp(a, b, 16) == 0; }
bool same(font::FullGlyph a, font::FullGlyph b) { return same(a.left, b.left) && same(a.right, b.right); }
bool blank(font::FullGlyph g) {
    static const std::uint8_t none[16] = {};
    return same(g.left, none) && same(g.right, none);
}

TEST(PageFontTest, HoldsEveryCharacterOfTheProgramsTextsAsTheWholeFontDraws) {
    const font::Glyphs page(render::font_table::page);
    const std::set<char32_t> chars = literal_characters();
    // The title's first character: the literals were found at all.
    ASSERT_TRUE(chars.contains(U'肥'));
    int full_width = 0;
    for (const char32_t cp : chars) {
        const std::optional<std::string> code = machine::codepoint_to_sjis(cp);
        ASSERT_TRUE(code) << "U+" << std::hex << static_cast<std::uint32_t>(cp);
        if (code->size() != 2) continue;
        const auto lead = static_cast<std::uint8_t>((*code)[0]), trail = static_cast<std::uint8_t>((*code)[1]);
        EXPECT_TRUE(same(page.full_width(lead, trail), font::full_width(lead, trail)))
            << "U+" << std::hex << static_cast<std::uint32_t>(cp);
        ++full_width;
    }
    EXPECT_GT(full_width, 50);
}

TEST(PageFontTest, EveryGlyphIsTheWholeFontsOrBlank) {
    const font::Glyphs page(render::font_table::page);
    // ASCII and the half-width katakana, all of them: a field shows what is typed.
    for (int b = 0; b < 256; ++b)
        EXPECT_TRUE(same(page.half_width(static_cast<std::uint8_t>(b)), font::half_width(static_cast<std::uint8_t>(b))))
            << b;
    int kept = 0;
    for (int lead = 0x81; lead <= 0xFC; ++lead)
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            const auto l = static_cast<std::uint8_t>(lead), t = static_cast<std::uint8_t>(trail);
            const font::FullGlyph g = page.full_width(l, t);
            if (blank(g)) continue;
            ++kept;
            EXPECT_TRUE(same(g, font::full_width(l, t))) << std::hex << lead << " " << trail;
        }
    // A few hundred of the font's seven thousand.
    EXPECT_GT(kept, 50);
    EXPECT_LT(kept, 500);
    EXPECT_LT(page.table_bytes(), font::table_bytes() / 20);
}

}  // namespace
