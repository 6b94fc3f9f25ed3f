/*
 * Carries console calls to the bound machine, found anew through context() so that a changed
 * binding takes effect at once. Output is formatted in full, then fed byte by byte to the text
 * plane. Key waits and delays block in the pump, where the host runs. Positions are
 * window-relative here and whole-screen in the plane.
 */
#include "console.h"

#include <cstdarg>
#include <string>

#include "binding.h"
#include "format.h"

namespace pc98 {

static_assert(NORMAL_ATTR == machine::TextPlane::normal_attr);

namespace {

machine::Machine& m() { return context().machine; }
machine::TextPlane& text() { return context().machine.text; }

// Keys already queued are taken without calling the pump.
void wait_for_key() {
    while (m().keyboard.empty()) context().pump.wait_for_key(m());
}

}  // namespace

void textmode(int /*mode*/) { text().reset(); }

void pc98fkeyoff() { text().set_fkey_row(false); }
void pc98fkeyon() { text().set_fkey_row(true); }

void _setcursortype(int shape) { text().set_cursor_shape(shape); }

void window(int left, int top, int right, int bottom) { text().set_window(left, top, right, bottom); }

void clrscr() { text().clear_window(); }

void gotoxy(int col, int row) {
    const machine::Rect& w = text().window();
    // With a window on columns 11 to 20, column 3 becomes 13, while column 11 is out of range and
    // leaves the cursor where it was.
    if (col < 1 || row < 1 || col > w.right - w.left + 1 || row > w.bottom - w.top + 1) return;
    text().set_cursor(w.left + col - 1, w.top + row - 1);
}

// Can fall outside the window's range after plain output: with the window's left at 11 and the
// cursor in column 5, this gives -5.
int wherex() { return text().cursor_col() - text().window().left + 1; }
int wherey() { return text().cursor_row() - text().window().top + 1; }

void textattr(int attr) { text().set_attr(static_cast<std::uint16_t>(attr)); }

void textcolor(int colour) {
    // Replaces only the colour bits: 0x020F with colour 4 becomes 0x0204, still reversed.
    const std::uint16_t a = text().attr();
    text().set_attr(
        static_cast<std::uint16_t>((a & ~machine::attr_bits::colour) | (colour & machine::attr_bits::colour)));
}

int cprintf(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    const std::string out = vformat(format, args);
    va_end(args);
    for (char c : out) text().write_attributed(static_cast<std::uint8_t>(c));
    // Counts bytes, so a full-width character adds two.
    return static_cast<int>(out.size());
}

int putch(int byte) {
    text().write_attributed(static_cast<std::uint8_t>(byte));
    return byte & 0xFF;
}

int printf(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    const std::string out = vformat(format, args);
    va_end(args);
    for (char c : out) text().write_plain(static_cast<std::uint8_t>(c));
    return static_cast<int>(out.size());
}

int getch() {
    wait_for_key();
    // A key without a character (a cursor key, HELP, an f-key) gives its
    // character code, 0: every key is one byte, so a wait for any key ends on
    // it, and the entry field, which takes no byte 0, drops it.
    return m().keyboard.pop() & 0xFF;
}

std::uint16_t pc98key(int /*mode*/) {
    wait_for_key();
    return m().keyboard.pop();
}

void sound(int hz) { m().speaker.set(m().now_ms(), hz); }
void nosound() { m().speaker.set(m().now_ms(), 0); }

void delay(unsigned ms) {
    // A zero delay returns without giving the host a turn.
    if (ms == 0) return;
    context().pump.wait_for_time(m(), ms);
}

std::int32_t atol(const char* text) {
    const char* p = text;
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\v' || *p == '\f') ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    std::uint32_t value = 0;  // wraps at 32 bits, as a 32-bit long did
    while (*p >= '0' && *p <= '9') value = value * 10u + static_cast<std::uint32_t>(*p++ - '0');
    // Negating unsigned avoids signed overflow: "-2147483648" yields 2147483648, which negates to
    // itself and converts to the lowest 32-bit value.
    if (negative) value = 0u - value;
    return static_cast<std::int32_t>(value);
}

void exit(int status) {
    // The pump hears of the exit before the throw, while the machine is still bound.
    context().pump.program_exits(m(), status);
    throw ProgramExit{status};
}

}  // namespace pc98
