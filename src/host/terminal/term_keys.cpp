/*
 * Turns what curses reads into PC-98 key values and sifts late terminal replies out of the typing.
 * drain does the reading: a key code goes through from_code, a character first through
 * LateReplies::take, and only what that lets go reaches from_char. While replies are expected,
 * LateReplies holds characters from an Esc on until they prove to be a reply, which is dropped, or
 * none, when they come back in the order they came.
 */
#include "term_keys.h"

#include <curses.h>

#include <cerrno>

#include "machine/cp932.h"
#include "machine/keys.h"

namespace host::terminal {

namespace keys = machine::keys;

// Built once, on the first call; the sequences are string literals, so a caller may keep the
// pointers.
const std::vector<KeypadSequence>& keypad_sequences() {
    static const std::vector<KeypadSequence> table = [] {
        std::vector<KeypadSequence> t;
        t.reserve(16);
        static const char* const digits[10] = {"\033Op", "\033Oq", "\033Or", "\033Os", "\033Ot",
                                               "\033Ou", "\033Ov", "\033Ow", "\033Ox", "\033Oy"};
        for (int d = 0; d < 10; ++d) t.push_back({digits[d], keys::keypad(d)});
        t.push_back({"\033OM", keys::ret});
        t.push_back({"\033On", keys::kp_dot});
        t.push_back({"\033Om", keys::kp_minus});
        t.push_back({"\033Ok", keys::kp_plus});
        t.push_back({"\033Oj", keys::kp_star});
        t.push_back({"\033Oo", keys::kp_slash});
        return t;
    }();
    return table;
}

// Codes from add_code are looked up first, so they win over the meanings below for the same code.
// A code with no PC-98 key gives an empty list.
std::vector<std::uint16_t> KeyDecoder::from_code(int code) const {
    if (const auto it = extra_.find(code); it != extra_.end()) return {it->second};
    if (code >= KEY_F(1) && code <= KEY_F(10)) return {keys::function(code - KEY_F(0))};
    switch (code) {
    case KEY_UP: return {keys::up};
    case KEY_DOWN: return {keys::down};
    case KEY_LEFT: return {keys::left};
    case KEY_RIGHT: return {keys::right};
    case KEY_ENTER: return {keys::ret};
    case KEY_BACKSPACE: return {keys::bs};
    case KEY_END: return {keys::help};  // a PC keyboard has no HELP key
    case KEY_HOME: return {keys::home};
    case KEY_IC: return {keys::ins};
    case KEY_DC: return {keys::del};
    case KEY_NPAGE: return {keys::rollup};
    case KEY_PPAGE: return {keys::rolldown};
    // the keypad's corners and middle, where the terminal names them
    case KEY_A1: return {keys::keypad(7)};
    case KEY_A3: return {keys::keypad(9)};
    case KEY_B2: return {keys::keypad(5)};
    case KEY_C1: return {keys::keypad(1)};
    case KEY_C3: return {keys::keypad(3)};
    default: return {};
    }
}

namespace {

constexpr char32_t escape = 0x1B;
// A reply longer than this is no reply.
constexpr std::size_t longest_late_reply = 4096;

}  // namespace

// held_ already ends with final, since take appends before it asks, so held_[2] is the first
// character after ESC [. ESC [ 6 ; 16 ; 8 t passes; ESC [ A does not, and becomes keys.
bool LateReplies::reply_ends(char32_t final) const {
    // ESC [ ? ... c (DA1), ESC [ ? ... S (XTSMGRAPHICS), ESC [ 4 ; ... t and
    // ESC [ 6 ; ... t (the sizes in pixels)
    const bool private_marker = held_.size() > 2 && held_[2] == U'?';
    if (private_marker) return final == U'c' || final == U'S';
    return final == U't' && held_.size() > 3 && (held_[2] == U'4' || held_[2] == U'6') && held_[3] == U';';
}

bool LateReplies::take(char32_t ch, std::u32string& released) {
    if (!expecting_) return false;
    if (held_.empty()) {
        if (ch != escape) return false;
        held_ = ch;
        return true;
    }
    // Only ESC [ and ESC _ can open a reply. Anything else lets the Esc go, and ch is looked at
    // afresh, as it may be an Esc itself: of Esc Esc [ the first is released and the second held.
    if (held_.size() == 1) {
        if (ch == U'[' || ch == U'_') {
            held_ += ch;
            return true;
        }
        released += held_;
        held_.clear();
        if (!take(ch, released)) released += ch;
        return true;
    }
    held_ += ch;
    if (held_[1] == U'_')
        take_string(ch, released);
    else
        take_control(ch, released);
    return true;
}

// Kitty's reply, up to its string terminator (ESC backslash).
void LateReplies::take_string(char32_t ch, std::u32string& released) {
    const bool ended = ch == U'\a' || (ch == U'\\' && held_[held_.size() - 2] == escape);
    if (ended)
        held_.clear();
    else if (held_.size() > longest_late_reply)
        flush(released);
}

// A control sequence: its parameters, then a final character that ends a
// reply, or shows that it was none.
void LateReplies::take_control(char32_t ch, std::u32string& released) {
    // Digits, semicolons and the like decide nothing yet; the length bound keeps an endless run of
    // them from being held for good.
    if (ch >= 0x20 && ch <= 0x3F) {
        if (held_.size() > longest_late_reply) flush(released);
        return;
    }
    if (ch >= 0x40 && ch <= 0x7E && reply_ends(ch)) {
        if (ch == U'c') expecting_ = false;  // the last reply asked
        held_.clear();
        return;
    }
    flush(released);
}

void LateReplies::flush(std::u32string& released) {
    released += held_;
    held_.clear();
}

void KeyDecoder::add_chars(const std::u32string& chars, std::vector<std::uint16_t>& keys) const {
    for (const char32_t ch : chars) {
        const std::vector<std::uint16_t> k = from_char(ch);
        keys.insert(keys.end(), k.begin(), k.end());
    }
}

KeyDecoder::Drained KeyDecoder::drain(const std::function<int(wint_t& wc)>& read, std::size_t most) {
    Drained out;
    std::u32string released;
    for (std::size_t reads = 0;; ++reads) {
        if (reads == most) {
            out.more = true;
            break;
        }
        wint_t wc = 0;
        // ERR alone does not tell an interrupted read from an empty one; cleared first, errno
        // cannot carry an old EINTR into the test below.
        errno = 0;
        const int r = read(wc);
        if (r == ERR) {
            // The retry counts towards most too, so a stream of signals cannot keep the loop
            // going.
            if (errno == EINTR) continue;
            break;
        }
        if (r == KEY_CODE_YES) {
            // A key code is no part of a reply, so what is held came before it and must go out
            // first to keep the typing in order.
            late_.flush(released);
            add_chars(released, out.keys);
            released.clear();
            if (wc == KEY_RESIZE) {
                out.resized = true;
                continue;
            }
            const std::vector<std::uint16_t> keys = from_code(static_cast<int>(wc));
            out.keys.insert(out.keys.end(), keys.begin(), keys.end());
            continue;
        }
        const char32_t ch = static_cast<char32_t>(wc);
        if (!late_.take(ch, released)) released += ch;
        add_chars(released, out.keys);
        released.clear();
    }
    // Stopped by most, the held characters stay for the next drain, which may read the rest of the
    // reply. With nothing left to read, a lone Esc becomes a key now.
    if (!out.more) late_.flush(released);
    add_chars(released, out.keys);
    return out;
}

std::vector<std::uint16_t> KeyDecoder::from_char(char32_t ch) const {
    switch (ch) {
    case U'\n':
    case U'\r': return {keys::ret};
    case U'\b':
    case 0x7F: return {keys::bs};
    case U'\t': return {keys::tab};
    case 0x1B: return {keys::esc};
    default: break;
    }
    if (ch < 0x80) {
        if (const auto key = keys::for_char(static_cast<char>(ch))) return {*key};
        return {};
    }
    return keys::for_text(machine::utf8_encode(ch));
}

}  // namespace host::terminal
