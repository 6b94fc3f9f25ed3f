// The page around the program (web/host.js): what the C++ side of the
// browser host asks of it. Each call forwards to Module.host.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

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

// Whether the page's speaker is heard: not muted, and its audio started
// (browsers start it at the first key or click).
bool can_sound();
// A sound the page cannot play (the error beep, unheard): the space around
// the screen flashes (web/stage.js).
void flash();

// The gloss of the screen shown, its lines one a line, printable ASCII
// (web/reading.js).
void gloss(const std::string& lines);
// Text row `row` (from 1) as UTF-8, for the page's live region: it changed.
void text_row(int row, const std::string& utf8);

// The script the page was opened to play (its address's #replay=), if any
// (web/session.js).
std::optional<std::string> script_to_play();
// A line for the user on the page's status line.
void note(const std::string& text);

}  // namespace host::web::page
