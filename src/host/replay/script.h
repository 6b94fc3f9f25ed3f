// The replay script: keys to type and snapshots to take.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace host::replay {

struct ScriptItem {
    enum class Kind { key, snap, timed_snap } kind;
    std::uint16_t key = 0;
    std::string name;
    std::uint64_t at_ms = 0;
};

struct Script {
    std::vector<ScriptItem> items;
};

struct ScriptError {
    std::string message;  // "SCRIPT:LINE:COLUMN: ..."
};

// Whitespace-separated tokens, "#" to the end of the line a comment.
// source_name goes into error messages.
std::optional<Script> parse_script(const std::string& text, const std::string& source_name, ScriptError& error);

}  // namespace host::replay
