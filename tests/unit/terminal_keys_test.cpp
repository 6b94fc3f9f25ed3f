// Keys from the terminal as PC-98 key values, and the locale the terminal
// host runs under.
#include <curses.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>

#include "host/core/failure.h"
#include "host/terminal/signals.h"
#include "host/terminal/term_keys.h"
#include "host/terminal/terminal_host.h"
#include "machine/keys.h"

namespace {

using host::terminal::KeyDecoder;
namespace keys = machine::keys;

TEST(TerminalKeys, KeyCodes) {
    struct Case {
        int code;
        std::uint16_t key;
    };
    const Case cases[] = {
        {KEY_UP, keys::up},        {KEY_DOWN, keys::down},        {KEY_LEFT, keys::left},
        {KEY_RIGHT, keys::right},  {KEY_ENTER, keys::ret},        {KEY_BACKSPACE, keys::bs},
        {KEY_END, keys::help},     {KEY_F(1), keys::function(1)}, {KEY_F(10), keys::function(10)},
        {KEY_C1, keys::keypad(1)}, {KEY_B2, keys::keypad(5)},     {KEY_A3, keys::keypad(9)},
    };
    const KeyDecoder d;
    for (const Case& c : cases) EXPECT_EQ(d.from_code(c.code), std::vector<std::uint16_t>{c.key}) << c.code;
    EXPECT_TRUE(d.from_code(KEY_F(11)).empty());
    EXPECT_TRUE(d.from_code(KEY_MOUSE).empty());
}

TEST(TerminalKeys, Characters) {
    struct Case {
        char32_t ch;
        std::vector<std::uint16_t> keys;
    };
    const Case cases[] = {
        {U'\r', {keys::ret}},
        {U'\n', {keys::ret}},
        {0x7F, {keys::bs}},
        {U'\b', {keys::bs}},
        {U'\t', {keys::tab}},
        {0x1B, {keys::esc}},
        {U'7', {keys::value(0x07, '7')}},
        {U'0', {keys::value(0x0A, '0')}},
        {U'.', {keys::value(0x31, '.')}},
        {U'-', {keys::value(0x0B, '-')}},
        {U'q', {keys::value(0x10, 'q')}},
        {U'Q', {keys::value(0x10, 'Q')}},
        {U' ', {keys::space}},
        {0x01, {}},                                             // ^A: no PC-98 key
        {U'あ', {keys::value(0, 0x82), keys::value(0, 0xA0)}},  // Shift JIS 82 A0
        {U'±', {keys::value(0, 0x81), keys::value(0, 0x7D)}},
        {U'ｱ', {keys::value(0, 0xB1)}},  // half-width katakana: one byte
        {U'😀', {}},                      // not in CP932
    };
    const KeyDecoder d;
    for (const Case& c : cases) EXPECT_EQ(d.from_char(c.ch), c.keys) << "U+" << std::hex << static_cast<unsigned>(c.ch);
}

TEST(TerminalKeys, KeypadSequencesGiveKeypadKeysThroughTheirCodes) {
    KeyDecoder d;
    int code = KEY_MAX + 1;
    for (const auto& k : host::terminal::keypad_sequences()) d.add_code(code++, k.key);
    const auto& table = host::terminal::keypad_sequences();
    ASSERT_GE(table.size(), 11u);
    EXPECT_STREQ(table[1].sequence, "\033Oq");
    EXPECT_EQ(d.from_code(KEY_MAX + 2), std::vector<std::uint16_t>{keys::keypad(1)});
    EXPECT_EQ(d.from_code(KEY_MAX + 1 + 10), std::vector<std::uint16_t>{keys::ret});  // ESC O M
    // a terminal's own code for a keypad key wins over its usual meaning
    d.add_code(KEY_C1, keys::keypad(1));
    EXPECT_EQ(d.from_code(KEY_C1), std::vector<std::uint16_t>{keys::keypad(1)});
}

TEST(TerminalLocale, UnderCOrPosixTakesCUtf8OtherwiseKeepsUtf8OrStops) {
    using host::terminal::LocaleStep;
    struct Case {
        const char* name;
        const char* codeset;
        LocaleStep step;
    };
    const Case cases[] = {
        {"C", "ANSI_X3.4-1968", LocaleStep::use_c_utf8}, {"POSIX", "ANSI_X3.4-1968", LocaleStep::use_c_utf8},
        {"C.UTF-8", "UTF-8", LocaleStep::keep},          {"ja_JP.UTF-8", "UTF-8", LocaleStep::keep},
        {"ja_JP.eucJP", "EUC-JP", LocaleStep::stop},     {"en_US.ISO-8859-1", "ISO-8859-1", LocaleStep::stop},
    };
    for (const Case& c : cases) EXPECT_EQ(host::terminal::locale_step(c.name, c.codeset), c.step) << c.name;
}

}  // namespace

namespace {

// What the terminal gives, one read at a time: get_wch's status, the
// character or key code, and the errno an ERR leaves.
struct Read {
    int status;
    wint_t wc;
    int error = 0;
};

host::terminal::KeyDecoder::Drained drain(std::vector<Read> reads, std::size_t most = KeyDecoder::read_batch,
                                          KeyDecoder d = {}) {
    std::size_t next = 0;
    return d.drain(
        [&](wint_t& wc) {
            if (next == reads.size()) {
                errno = EAGAIN;
                return ERR;
            }
            const Read r = reads[next++];
            wc = r.wc;
            if (r.status == ERR) errno = r.error;
            return r.status;
        },
        most);
}

TEST(TerminalKeys, AReadThatASignalInterruptedIsTriedAgain) {
    const auto got = drain({{OK, L'1'}, {ERR, 0, EINTR}, {OK, L'7'}, {KEY_CODE_YES, KEY_RESIZE}, {OK, L'0'}});
    EXPECT_EQ(got.keys, (std::vector<std::uint16_t>{*keys::for_char('1'), *keys::for_char('7'), *keys::for_char('0')}));
    EXPECT_TRUE(got.resized);
    // Nothing more to read ends it, and so does any other failure.
    EXPECT_TRUE(drain({}).keys.empty());
    EXPECT_EQ(drain({{OK, L'2'}, {ERR, 0, EIO}, {OK, L'3'}}).keys, (std::vector<std::uint16_t>{*keys::for_char('2')}));
}

std::vector<Read> chars(const std::u32string& text) {
    std::vector<Read> reads;
    for (const char32_t c : text) reads.push_back({OK, static_cast<wint_t>(c)});
    return reads;
}

TEST(TerminalKeys, RepliesThatComeLateAreNoKeys) {
    KeyDecoder late;
    late.expect_late_replies();
    // Each reply to the start's question as curses reads it (Esc, then its
    // characters), keys typed between them.
    const auto got = drain(chars(U"\x1b[?1;0;1024S1\x1b[?2;0;1000;832S\x1b[4;832;1320t\x1b_Gi=31;OK\x1b\\"
                                 U"\x1b[6;13;6t7\x1b[?63;1;2;4c0"),
                           KeyDecoder::read_batch, late);
    EXPECT_EQ(got.keys, (std::vector<std::uint16_t>{*keys::for_char('1'), *keys::for_char('7'), *keys::for_char('0')}));

    // What only looks like a reply's start is keys: Esc alone, Esc and a
    // letter, an unknown sequence.
    const auto keys_after = drain(chars(U"\x1b\x1bx\x1b[5~"), KeyDecoder::read_batch, late);
    EXPECT_EQ(keys_after.keys.front(), keys::esc);
    EXPECT_GE(keys_after.keys.size(), 5u);

    // DA1's reply is the last: after it, Esc [ ? ... c is typed as it comes.
    KeyDecoder done;
    done.expect_late_replies();
    const auto after = drain(chars(U"\x1b[?62;c\x1b[?62;c"), KeyDecoder::read_batch, done);
    EXPECT_EQ(after.keys.size(), 7u);
    EXPECT_EQ(after.keys.front(), keys::esc);

    // Never expected, never dropped.
    EXPECT_EQ(drain(chars(U"\x1b[?62;c")).keys.size(), 7u);
}

TEST(TerminalKeys, APasteIsTakenABatchAtATime) {
    // Stopped at the batch, with the rest left for the next read; a batch
    // that ends with the terminal's input says there is no more.
    const std::vector<Read> paste(5, Read{OK, L'4'});
    const auto part = drain(paste, 3);
    EXPECT_EQ(part.keys.size(), 3u);
    EXPECT_TRUE(part.more);
    const auto whole = drain(paste, 5);
    EXPECT_EQ(whole.keys.size(), 5u);
    EXPECT_TRUE(whole.more) << "stopped at the batch, not knowing whether more comes";
    EXPECT_FALSE(drain(paste, 6).more);
}

}  // namespace

namespace {

// Signal dispositions are the process's: one pipe takes them at a time.
TEST(TerminalSignals, ASecondSignalPipeIsRefusedWhileOneLives) {
    {
        host::terminal::SignalPipe first;
        EXPECT_THROW(host::terminal::SignalPipe second, host::Failure);
        // The first still has them.
        ::raise(SIGWINCH);
        EXPECT_EQ(first.take(), std::vector<int>{SIGWINCH});
    }
    host::terminal::SignalPipe again;  // free once the first has ended
    EXPECT_GE(again.fd(), 0);
}

}  // namespace
