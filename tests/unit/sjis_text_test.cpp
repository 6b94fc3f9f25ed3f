// The Shift JIS literals and the machine's CP932 conversions, held against
// the host's iconv, which made the tables they are converted by.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "machine/cp932.h"
#include "platform/sjis_text.h"

namespace {

using namespace pc98::literals;

// One direction of the host's iconv, opened once.
class Iconv {
public:
    // iconv_open takes the target encoding first. If it fails it returns -1 cast to iconv_t, which
    // is kept and looked for at each use.
    Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    // Only a descriptor that was really opened may be closed.
    ~Iconv() {
        if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
    }
    // A copy would close the same descriptor twice.
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;

    // `text` converted; nothing when iconv refuses any of it.
    std::optional<std::string> operator()(std::string_view text) {
        if (cd_ == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
        // A call with no buffers puts the converter back in its starting state, so a conversion
        // that failed half way leaves nothing to the next.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        // Four bytes out for each one in is enough for the encodings used here: a half-width kana,
        // for one, grows from one byte to three. The 8 keeps the buffer from being empty for an
        // empty text.
        std::string out(text.size() * 4 + 8, '\0');
        // iconv's signature wants a pointer to writable text, though it only reads it.
        char* ip = const_cast<char*>(text.data());
        char* op = out.data();
        std::size_t il = text.size();
        std::size_t ol = out.size();
        // Input left over counts as a refusal too, so a result always stands for the whole text.
        if (iconv(cd_, &ip, &il, &op, &ol) == static_cast<std::size_t>(-1) || il != 0) return std::nullopt;
        // `ol` is the room left over, so the difference is the number of bytes written.
        out.resize(out.size() - ol);
        return out;
    }

private:
    iconv_t cd_;
};

// Takes ints because a value like 0x95 in a braced list of char would be a narrowing error where
// char is signed. Adding them one at a time keeps zero bytes as well.
std::string bytes(std::initializer_list<int> list) {
    std::string s;
    for (int b : list) s += static_cast<char>(b);
    return s;
}

// Each byte goes through unsigned char, or 0x95 could print as FFFFFF95. The buffer holds two
// digits, the blank and the NUL.
std::string hex(std::string_view s) {
    std::string h;
    char buf[4];
    for (unsigned char c : s) {
        std::snprintf(buf, sizeof buf, "%02X ", c);
        h += buf;
    }
    return h;
}

// The literal is a constant: usable where the compiler needs the bytes.
constexpr const char* hyou = "表"_sjis;
// The second byte of this character is 0x5C, the code of the ASCII backslash, so it shows that a
// trail byte is not taken for an escape. A wrong byte stops the build.
static_assert(hyou[0] == '\x95' && hyou[1] == '\x5C' && hyou[2] == '\0');

struct Text {
    const char* sjis;  // the literal
    std::string_view utf8;
};
// Pastes the suffix onto the literal for one field and uses it bare for the other, so both forms
// come from one spelling and cannot drift apart.
#define TEXT(s) \
    Text { s##_sjis, s }

const Text program_texts[] = {
    TEXT("肥満度チェック　ムニローくんメニュー"),
    TEXT("肥満度チェック開始"),
    TEXT("終了"),
    TEXT("ムニロ"),
    TEXT("がんばってくださいね・・・"),
    TEXT("Ｐ"),
    TEXT("oribel studio"),
    TEXT("  正常 ±10%　太りすぎ 20 %以上  痩せすぎ ｰ20%以下"),
    TEXT("表示色"),
    TEXT("ソ予能"),
    TEXT("****ＢＭＩ（Body Mass Index）法****"),
    TEXT(" 　緑  ベリイナイス！"),
    TEXT("  単位はｃｍ"),
    TEXT("  小数点含み９桁まで"),
    TEXT("\\~¥‾〜"),
    TEXT(""),
};

TEST(SjisText, LiteralsAreIconvsBytesPaddedWithZeros) {
    Iconv to_sjis("CP932", "UTF-8");
    for (const Text& t : program_texts) {
        SCOPED_TRACE(std::string(t.utf8));
        const std::optional<std::string> want = to_sjis(t.utf8);
        ASSERT_TRUE(want.has_value());
        // Reads up to the first NUL. 終了 is 6 bytes in UTF-8 and 4 in Shift JIS, so bytes 4 to 6 of
        // its storage are the ones that must be zero.
        const std::string got(t.sjis);
        EXPECT_EQ(hex(got), hex(*want));
        EXPECT_EQ(got, machine::utf8_to_sjis(t.utf8));
        // The storage is as long as the UTF-8 and its NUL; all zero past the text.
        for (std::size_t i = got.size(); i <= t.utf8.size(); ++i) EXPECT_EQ(t.sjis[i], '\0') << "byte " << i;
    }
}

TEST(SjisText, TrickyCodesDecodeAndEncodeAsIconv) {
    struct Case {
        std::string code;  // Shift JIS bytes
        char32_t cp;       // what CP932 reads there
        // Not always `code` again: EE EF reads as ⅰ, which is written FA 40.
        std::string back;  // what CP932 writes for cp
    };
    const Case cases[] = {
        {bytes({0x5C}), U'\\', bytes({0x5C})},
        {bytes({0x7E}), U'~', bytes({0x7E})},
        {bytes({0xA5}), U'･', bytes({0xA5})},
        {bytes({0xB0}), U'ｰ', bytes({0xB0})},
        {bytes({0x81, 0x40}), U'　', bytes({0x81, 0x40})},
        {bytes({0x81, 0x5F}), U'＼', bytes({0x81, 0x5F})},
        {bytes({0x81, 0x60}), U'～', bytes({0x81, 0x60})},
        {bytes({0x81, 0x7C}), U'－', bytes({0x81, 0x7C})},
        {bytes({0x95, 0x5C}), U'表', bytes({0x95, 0x5C})},
        {bytes({0x87, 0x40}), U'①', bytes({0x87, 0x40})},
        // The IBM extensions and their NEC-selected copies: one code point,
        // written back as CP932 prefers.
        {bytes({0xFA, 0x40}), U'ⅰ', bytes({0xFA, 0x40})},
        {bytes({0xEE, 0xEF}), U'ⅰ', bytes({0xFA, 0x40})},
        {bytes({0xFA, 0x4A}), U'Ⅰ', bytes({0x87, 0x54})},
        {bytes({0xED, 0x40}), U'纊', bytes({0xFA, 0x5C})},
        {bytes({0xEE, 0xF9}), U'￢', bytes({0x81, 0xCA})},
    };
    Iconv to_sjis("CP932", "UTF-8");
    Iconv to_utf8("UTF-8", "CP932");
    for (const Case& c : cases) {
        SCOPED_TRACE(hex(c.code));
        const auto lead = static_cast<std::uint8_t>(c.code[0]);
        // A single byte has no trail; the size then picks the call with one argument.
        const auto trail = static_cast<std::uint8_t>(c.code.size() > 1 ? c.code[1] : 0);
        const char32_t cp =
            c.code.size() > 1 ? machine::sjis_to_codepoint(lead, trail) : machine::sjis_to_codepoint(lead);
        EXPECT_EQ(static_cast<std::uint32_t>(cp), static_cast<std::uint32_t>(c.cp));
        EXPECT_EQ(machine::utf8_encode(cp), to_utf8(c.code));
        EXPECT_EQ(machine::codepoint_to_sjis(cp), c.back);
        // Holds the table's own `back` against iconv, so a slip in the table shows up as well.
        EXPECT_EQ(to_sjis(machine::utf8_encode(cp)), c.back);
    }
}

TEST(SjisText, CodesWithoutACharacterReadAsReplacement) {
    const std::uint8_t singles[] = {0x80, 0xA0, 0xFD, 0xFE, 0xFF};
    for (std::uint8_t b : singles) EXPECT_EQ(machine::sjis_to_codepoint(b), U'\uFFFD') << int(b);
    struct Pair {
        std::uint8_t lead, trail;
    };
    // Trail bytes run from 0x40 to 0xFC without 0x7F, so the first three pairs and the last fail
    // on the trail. 85 40 and EF 40 are well formed but have no character.
    const Pair pairs[] = {{0x81, 0x7F}, {0x81, 0x3F}, {0x81, 0xFD}, {0x85, 0x40}, {0xEF, 0x40}, {0x81, 0x00}};
    for (Pair p : pairs)
        EXPECT_EQ(machine::sjis_to_codepoint(p.lead, p.trail), U'\uFFFD') << hex(bytes({p.lead, p.trail}));
}

// Every code, and every code point, as iconv has them.
TEST(SjisText, TablesAgreeWithIconvThroughout) {
    Iconv to_sjis("CP932", "UTF-8");
    Iconv to_utf8("UTF-8", "CP932");
    Iconv utf32_to_utf8("UTF-8", "UTF-32BE");
    const std::string replacement = machine::utf8_encode(U'\uFFFD');
    int pairs = 0;
    for (int lead = 0; lead < 0x100; ++lead) {
        // The two ranges hold 31 and 29 lead bytes, and each has 188 trails: 189 from 0x40 to
        // 0xFC, less 0x7F. That is the 60 * 188 checked after the loop, which shows that no pair
        // was passed over.
        const bool double_byte = (lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC);
        // A single-byte code goes round once. It is still given the trail 0x40, which must not
        // change how it reads.
        for (int trail = 0x40; trail <= (double_byte ? 0xFC : 0x40); ++trail) {
            if (double_byte && trail == 0x7F) continue;
            const std::string code = double_byte ? bytes({lead, trail}) : bytes({lead});
            const char32_t cp =
                machine::sjis_to_codepoint(static_cast<std::uint8_t>(lead), static_cast<std::uint8_t>(trail));
            // Where iconv refuses a code, ours must read as the replacement character.
            EXPECT_EQ(machine::utf8_encode(cp), to_utf8(code).value_or(replacement)) << hex(code);
            pairs += double_byte;
        }
    }
    EXPECT_EQ(pairs, 60 * 188);
    for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
        // Surrogates are no characters and have no UTF-8 form.
        if (cp >= 0xD800 && cp <= 0xDFFF) continue;
        const std::string utf8 = machine::utf8_encode(cp);
        // Our encoder is checked first because its output feeds the next comparison. The code
        // point is laid out as four bytes, highest first: U+1F363 is 00 01 F3 63. ASSERT stops at
        // the first difference, where EXPECT could report over a million.
        ASSERT_EQ(utf8, utf32_to_utf8(bytes({0, int(cp >> 16), int(cp >> 8 & 0xFF), int(cp & 0xFF)})))
            << std::hex << static_cast<std::uint32_t>(cp);
        std::optional<std::string> want = to_sjis(utf8);
        if (want && want->empty()) want.reset();  // iconv swallows the tag characters; no code either
        ASSERT_EQ(machine::codepoint_to_sjis(cp), want) << std::hex << static_cast<std::uint32_t>(cp);
    }
}

TEST(SjisText, TextDropsWhatShiftJisCannotWrite) {
    struct Case {
        std::string_view utf8;
        std::string sjis;
    };
    // What cannot be written vanishes with nothing put in its place, and reading goes on at the
    // next good byte: in the last row the z must survive and not be taken for the missing third
    // byte.
    const Case cases[] = {
        {"a🍣b", "ab"},
        {"肥🍣満", bytes({0x94, 0xEC, 0x96, 0x9E})},
        {"x\xFFz", "xz"},            // no UTF-8 byte
        {"x\x82z", "xz"},            // continuation without a start
        {"\xC0\xAFz", "z"},          // overlong '/'
        {"\xED\xA0\x80z", "z"},      // a surrogate
        {"\xF4\x90\x80\x80z", "z"},  // beyond U+10FFFF
        {"z\xE8\x82", "z"},          // cut short at the end
        {"\xE8\x82z", "z"},          // cut short before ASCII
    };
    for (const Case& c : cases) EXPECT_EQ(hex(machine::utf8_to_sjis(c.utf8)), hex(c.sjis)) << hex(c.utf8);
}

}  // namespace
