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
    js_cursor(col, row, static_cast<int>(rgb), shown ? 1 : 0, restart ? 1 : 0);
}
void caret(int col, int row) { js_caret(col, row); }
int wait(double timeout_ms) { return js_wait(timeout_ms); }
void tone(double ms, int hz) { js_tone(ms, hz); }
void finish(int status) { js_finish(status); }

}  // namespace host::web::page
