// The replay script: keys to type, snapshots to take, and the pauses
// between the keys that live playback keeps (a recording's "+MS").
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/core/failure.h"

namespace host {

struct ScriptSnap {
    std::string name;
    std::size_t before_key = 0;          // how many of the script's keys come before it
    std::optional<std::uint64_t> at_ms;  // a timed snapshot's moment
};

// "+MS" before a key: it comes MS milliseconds after the key before it (the
// first key: after the start). The headless replay's virtual clock skips it.
struct ScriptPause {
    std::size_t before_key = 0;  // the key it times, by its index
    std::uint64_t ms = 0;
};

// The keys compactly, once, the snapshots in script order, and the pauses
// in key order, one a key at most (pauses in a row add up), none for a key
// without one.
struct Script {
    std::vector<std::uint16_t> keys;
    std::vector<ScriptSnap> snaps;
    std::vector<ScriptPause> pauses;
    std::uint64_t pauses_ms = 0;  // all of them added up, at most max_pauses_ms
    // "SCRIPT:LINE:COLUMN: ..." for what is taken but likely not meant
    // ("ret" types three letters); told on standard error, the run goes on.
    std::vector<std::string> warnings;
};

// The largest script read, in bytes.
constexpr std::size_t max_script_bytes = std::size_t{64} << 20;
// The longest a script's pauses may add up to: a year. Every moment a
// player forms from them, a hundred times as long at the slowest speed,
// stays far within what the clocks count.
constexpr std::uint64_t max_pauses_ms = std::uint64_t{365} * 24 * 60 * 60 * 1000;
// The most snapshots a script takes: each writes the whole sound log of the
// run so far, so their number bounds what a run writes.
constexpr std::size_t max_snapshots = 10000;

// Whitespace-separated tokens, "#" to the end of the line a comment; a
// UTF-8 byte-order mark at the start is skipped. source_name goes into
// error messages. The keys have room for text.size() keys, of which only
// those written take memory (the rest is address space never touched).
// A script that is wrong gives nothing and the failure in error, its
// message "SCRIPT:LINE:COLUMN: ..." (returned, not thrown: the page, built
// without exceptions, reads scripts too).
std::optional<Script> parse_script(const std::string& text, const std::string& source_name, Failure& error);

}  // namespace host
