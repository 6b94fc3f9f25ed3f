// The replay script: keys to type and snapshots to take.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace host::replay {

struct ScriptSnap {
    std::string name;
    std::size_t before_key = 0;          // how many of the script's keys come before it
    std::optional<std::uint64_t> at_ms;  // a timed snapshot's moment
};

// The keys compactly, once, and the snapshots in script order.
struct Script {
    std::vector<std::uint16_t> keys;
    std::vector<ScriptSnap> snaps;
    // "SCRIPT:LINE:COLUMN: ..." for what is taken but likely not meant
    // ("ret" types three letters); told on standard error, the run goes on.
    std::vector<std::string> warnings;
};

struct ScriptError {
    std::string message;  // "SCRIPT:LINE:COLUMN: ..."
};

// The largest script read, in bytes.
constexpr std::size_t max_script_bytes = std::size_t{64} << 20;

// Whitespace-separated tokens, "#" to the end of the line a comment; a
// UTF-8 byte-order mark at the start is skipped. source_name goes into
// error messages.
std::optional<Script> parse_script(const std::string& text, const std::string& source_name, ScriptError& error);

}  // namespace host::replay
