// Keys as ncurses' get_wch reads them, turned into PC-98 key values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cwchar>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace host::terminal {

// A keypad key as a terminal in application keypad mode sends it (ESC O p
// for keypad 0, ESC O M for its Enter, ...), and the PC-98 key it is.
struct KeypadSequence {
    const char* sequence;
    std::uint16_t key;
};
const std::vector<KeypadSequence>& keypad_sequences();

// The terminal's replies to the start-up probe (probe.h) that come after
// its wait: curses reads them as characters (Esc, then the rest one by one),
// and here they are dropped, never typed into the program. Only while a
// reply is expected: DA1's, the last asked, ends it.
class LateReplies {
public:
    void expect() { expecting_ = true; }
    bool expecting() const { return expecting_; }
    // One character read: whether it is taken here (part of a reply, or held
    // while it may be one). Characters held that prove to be no reply are
    // added to released, to be keys after all.
    bool take(char32_t ch, std::u32string& released);
    // The read ends: what is held is keys (a lone Esc).
    void flush(std::u32string& released);

private:
    bool reply_ends(char32_t final) const;
    void take_string(char32_t ch, std::u32string& released);
    void take_control(char32_t ch, std::u32string& released);
    bool expecting_ = false;
    std::u32string held_;
};

class KeyDecoder {
public:
    // Replies to the start-up probe may still come: they are no keys.
    void expect_late_replies() { late_.expect(); }

    // Another key code that gives a PC-98 key: the codes given to the keypad
    // sequences, or the terminal's own code for one of them.
    void add_code(int code, std::uint16_t key) { extra_[code] = key; }

    // A key code (get_wch returned KEY_CODE_YES): at most one key value.
    std::vector<std::uint16_t> from_code(int code) const;
    // A character (get_wch returned OK): one key value for an ASCII key, the
    // Shift JIS bytes (key code 0) for any other character, nothing when
    // neither applies.
    std::vector<std::uint16_t> from_char(char32_t ch) const;

    // What the terminal gave since the last read: one read is get_wch's
    // status (ERR, OK, KEY_CODE_YES) and what it read. Reads until the
    // terminal has nothing more, or until `most` reads (more says so then:
    // a paste of thousands of characters is taken in parts, and the host
    // looks at its signals between them); a read that a signal interrupted
    // is tried again. resized: a KEY_RESIZE came among them.
    struct Drained {
        std::vector<std::uint16_t> keys;
        bool resized = false;
        bool more = false;
    };
    static constexpr std::size_t read_batch = 256;
    Drained drain(const std::function<int(wint_t& wc)>& read, std::size_t most = read_batch);

private:
    void add_chars(const std::u32string& chars, std::vector<std::uint16_t>& keys) const;
    std::map<int, std::uint16_t> extra_;
    LateReplies late_;
};

}  // namespace host::terminal
