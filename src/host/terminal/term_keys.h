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

class KeyDecoder {
public:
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
    Drained drain(const std::function<int(wint_t& wc)>& read, std::size_t most = read_batch) const;

private:
    std::map<int, std::uint16_t> extra_;
};

}  // namespace host::terminal
