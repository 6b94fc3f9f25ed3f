// The replay script parser on any bytes: a script or one error line, never
// a crash; an error line never carries a control byte and stays short; a
// script's snapshots and pauses stand at its keys.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "host/core/script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    host::Failure error;
    const auto script = host::parse_script(text, "fuzz.txt", error);
    if (script) {
        for (const host::ScriptSnap& s : script->snaps)
            if (s.before_key > script->keys.size() || s.name.empty() || s.name == "final") std::abort();
        // pauses in key order, one a key at most
        for (std::size_t i = 0; i < script->pauses.size(); ++i)
            if (script->pauses[i].before_key > script->keys.size() ||
                (i > 0 && script->pauses[i].before_key <= script->pauses[i - 1].before_key))
                std::abort();
        return 0;
    }
    if (error.message.empty() || error.message.size() > 400) std::abort();
    for (const char c : error.message)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) std::abort();
    return 0;
}
