// Keys typed, written as a replay script (docs/replay.md): each key as its
// token after "+MS", the milliseconds since the key before it, a new line
// after each pause, and "snap end" at the end so that a replay of it shows
// the screen the session ended on. Plain text in, plain text out: a file
// (record_file.h) or a page's download take it as it comes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace host {

// The token that types key: its name (RET, KP1, F3), a bare digit, letter
// or ".", a quoted character ("A", "\""), or else its raw value (0x0082).
std::string key_token(std::uint16_t key);

class ScriptWriter {
public:
    // A pause this long or longer starts a new line.
    static constexpr std::uint64_t line_pause_ms = 500;

    // The comment the script opens with, saying what it is and what wrote
    // it (himando --record; the page's "Save session" says it was saved
    // from the page).
    static std::string header(std::string_view written_by = "himando --record");
    // The text that types key at ms (machine time, since the session began;
    // never earlier than the key before).
    std::string key(std::uint16_t key, std::uint64_t ms);
    // What closes the script: the last line ended, then "snap end".
    std::string ending() const;

private:
    std::uint64_t last_ms_ = 0;
    std::size_t line_length_ = 0;  // 0: at the start of a line
};

}  // namespace host
