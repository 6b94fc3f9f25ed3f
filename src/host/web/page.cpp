/*
 * Carries the program's calls to the page's JavaScript. The EM_JS stubs hold the JavaScript bodies
 * and take only numbers and addresses into the program's memory; the functions in host::web::page
 * wrap them in C++ types. Module.host takes most calls, while Module.stage, Module.reading and
 * Module.session take the flash, the screen's text and the script. Of the stubs, js_wait alone
 * suspends the program; the others finish within the call.
 */
#include "page.h"

#include <emscripten.h>

// clang-format off
EM_JS(void, js_start, (const std::uint8_t* picture, char* code, int code_size, char* text, int text_size), {
    Module.host.start(picture, code, code_size, text, text_size);
});
EM_JS(void, js_paint, (const int* rects, int count), { Module.host.paint(rects, count); });
EM_JS(void, js_cursor, (int col, int row, int rgb, int shown, int restart), {
    Module.host.cursor(col, row, rgb, shown, restart);
});
EM_JS(void, js_caret, (int col, int row), { Module.host.caret(col, row); });
EM_JS(void, js_tone, (double ms, int hz), { Module.host.tone(ms, hz); });
EM_JS(void, js_finish, (int status), { Module.host.finish(status); });
EM_JS(int, js_can_sound, (), { return Module.host.canSound() ? 1 : 0; });
EM_JS(void, js_flash, (), { Module.stage.flash(); });
// UTF8ToString makes a JavaScript string during the call, so the caller's buffer need not outlive
// it.
EM_JS(void, js_gloss, (const char* lines), { Module.reading.gloss(UTF8ToString(lines)); });
EM_JS(void, js_text_row, (int row, const char* utf8), { Module.reading.row(row, UTF8ToString(utf8)); });
EM_JS(int, js_script_size, (), { return Module.session.scriptSize(); });
EM_JS(void, js_script_copy, (char* to), { Module.session.copyScript(to); });
EM_JS(void, js_note, (const char* text), { Module.host.note(UTF8ToString(text)); });
// An async import: Asyncify unwinds the program's stack here and rewinds it
// when the promise settles.
EM_ASYNC_JS(int, js_wait, (double timeout_ms), { return await Module.host.wait(timeout_ms); });
// clang-format on

namespace host::web::page {

void start(const std::uint8_t* picture, char* code, int code_size, char* text, int text_size) {
    js_start(picture, code, code_size, text, text_size);
}
void paint(const int* rects, int count) { js_paint(rects, count); }
void cursor(int col, int row, std::uint32_t rgb, bool shown, bool restart) {
    // A colour of at most 0xFFFFFF fits a signed int, so the cast keeps its value.
    js_cursor(col, row, static_cast<int>(rgb), shown ? 1 : 0, restart ? 1 : 0);
}
void caret(int col, int row) { js_caret(col, row); }
int wait(double timeout_ms) { return js_wait(timeout_ms); }
void tone(double ms, int hz) { js_tone(ms, hz); }
void finish(int status) { js_finish(status); }

bool can_sound() { return js_can_sound() != 0; }
void flash() { js_flash(); }
void gloss(const std::string& lines) { js_gloss(lines.c_str()); }
void text_row(int row, const std::string& utf8) { js_text_row(row, utf8.c_str()); }
void note(const std::string& text) { js_note(text.c_str()); }

std::optional<std::string> script_to_play() {
    const int size = js_script_size();
    // A negative size means no script; 0 is a script with empty text, which is still returned.
    if (size < 0) return std::nullopt;
    std::string text(static_cast<std::size_t>(size), '\0');
    // copyScript is told no length: it may write only as many bytes as scriptSize has just given.
    js_script_copy(text.data());
    return text;
}

}  // namespace host::web::page
