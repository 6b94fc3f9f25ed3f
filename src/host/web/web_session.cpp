#include "web_session.h"

#include <emscripten.h>

#include "page.h"

namespace host::web {

PageRecording& page_recording() {
    static PageRecording recording;
    return recording;
}

std::optional<Script> script_to_play() {
    const std::optional<std::string> text = page::script_to_play();
    if (!text) return std::nullopt;
    Failure error;
    std::optional<Script> script = parse_script(*text, "#replay", error);
    if (!script) page::note("The script cannot be played: " + error.message);
    return script;
}

}  // namespace host::web

// Called by the page's "Save session": the script of the keys so far, valid
// until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* himando_session() {
    static std::string text;
    text = host::web::page_recording().script();
    return text.c_str();
}
