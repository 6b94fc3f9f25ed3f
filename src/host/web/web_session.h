// The session on the page as a replay script (docs/replay.md): every key the
// keyboard takes is written as it comes, so that the page's "Save session"
// downloads what was typed so far; and the script the page was opened to
// play (its address's #replay=, which "Play a script..." sets).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "host/core/key_sink.h"
#include "host/core/script.h"
#include "host/core/script_writer.h"

namespace host::web {

class PageRecording final : public KeySink {
public:
    void typed(std::uint16_t key, std::uint64_t ms) override { keys_ += writer_.key(key, ms); }
    // The script so far, ended as a finished recording is: replayed, it shows
    // the screen the page shows now.
    std::string script() const { return ScriptWriter::header(written_by) + keys_ + writer_.ending(); }

    // What the script says wrote it.
    static constexpr std::string_view written_by = "Saved from himando's page in a browser (Save session)";

private:
    ScriptWriter writer_;
    std::string keys_;
};

// The page's one recording; it outlives the run, so that the session can be
// saved after the program has ended.
PageRecording& page_recording();

// The script the page was opened to play, or none. One that cannot be read
// is said on the page's status line, and nothing plays.
std::optional<Script> script_to_play();

}  // namespace host::web
