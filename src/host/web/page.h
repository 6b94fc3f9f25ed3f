// The page around the program (web/host.js): what the C++ side of the
// browser host asks of it. Each call forwards to Module.host.
#pragma once

#include <cstdint>

namespace host::web::page {

// Hands the page the 640 x 400 RGBA picture (without the cursor) and the
// buffers it writes key events into.
void start(const std::uint8_t* picture, char* code, int code_size, char* text, int text_size);
// The picture has changed in count rectangles (x, y, width, height each,
// in rects): the canvas shows them now.
void paint(const int* rects, int count);
// The text cursor: its cell (from 1), the text colour of that cell
// (0xRRGGBB), whether it shows, and whether a new blink starts, lit (it
// moved, or a key was typed). The page blinks it.
void cursor(int col, int row, std::uint32_t rgb, bool shown, bool restart);
// The text cursor's cell, from 1, where an input method shows its window.
void caret(int col, int row);
// Returns to the browser until a key comes (1) or timeout_ms have passed (0);
// a negative timeout waits for a key only.
int wait(double timeout_ms);
// A speaker change at machine time ms: hz > 0 sounds a square wave, 0 is
// silence.
void tone(double ms, int hz);
// The program has ended with this status.
void finish(int status);

}  // namespace host::web::page
