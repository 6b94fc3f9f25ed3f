/*
 * Turns typed keys into script text piece by piece; the caller joins the pieces in the order
 * header, keys, ending. Between calls only the time of the latest key and the length of the
 * current line are kept, and from these key() forms the gap and decides where a line breaks.
 */
#include "script_writer.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "machine/keys.h"

namespace host {

namespace keys = machine::keys;

std::string key_token(std::uint16_t key) {
    static constexpr std::string_view names[] = {
        "RET",  "BS",     "TAB",      "ESC",   "SPACE", "UP",  "DOWN", "LEFT", "RIGHT", "HELP", "INS", "DEL",
        "HOME", "ROLLUP", "ROLLDOWN", "KPDOT", "KP0",   "KP1", "KP2",  "KP3",  "KP4",   "KP5",  "KP6", "KP7",
        "KP8",  "KP9",    "F1",       "F2",    "F3",    "F4",  "F5",   "F6",   "F7",    "F8",   "F9",  "F10",
    };
    // Names are tried before characters, so a key that has both is written by its name.
    for (const std::string_view name : names)
        if (keys::named(name) == key) return std::string(name);
    // The cast drops the key's high byte, so for_char must give back the whole key before the
    // character may stand for it.
    const char c = static_cast<char>(key & 0xFF);
    if (c >= 0x21 && c <= 0x7E && keys::for_char(c) == key) {
        if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || c == '.') return std::string(1, c);
        return c == '"' || c == '\\' ? std::string("\"\\") + c + '"' : std::string("\"") + c + '"';
    }
    char raw[8];
    std::snprintf(raw, sizeof raw, "0x%04X", static_cast<unsigned>(key));
    return raw;
}

std::string ScriptWriter::header(std::string_view written_by) {
    return "# " + std::string(written_by) +
           ": the keys typed, each after +MS, the milliseconds since the key before it.\n"
           "# himando --replay FILE shows its screens; with --window or --tty it plays as it was typed.\n";
}

std::string ScriptWriter::key(std::uint16_t key, std::uint64_t ms) {
    // A time earlier than the latest gives a gap of 0 instead of wrapping, and the latest time
    // does not move back.
    const std::uint64_t gap = ms > last_ms_ ? ms - last_ms_ : 0;
    last_ms_ = std::max(last_ms_, ms);
    const std::string item = "+" + std::to_string(gap) + " " + key_token(key);
    std::string out;
    // The 1 is the space before the item: after 70 characters an item of 7 still fits, making 78,
    // but after 71 it starts a new line.
    if (line_length_ != 0 && (gap >= line_pause_ms || line_length_ + 1 + item.size() > 78)) {
        out += '\n';
        line_length_ = 0;
    }
    if (line_length_ != 0) {
        out += ' ';
        ++line_length_;
    }
    out += item;
    line_length_ += item.size();
    return out;
}

std::string ScriptWriter::ending() const { return line_length_ != 0 ? "\nsnap end\n" : "snap end\n"; }

}  // namespace host
