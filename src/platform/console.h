// The PC-98 text console, keyboard, speaker and the two C library calls the
// program relies on, by the names the program uses. They act on the machine
// that a host has bound (platform/binding.h).
#pragma once

#include <cstdint>

namespace pc98 {

// The console's own attribute, white: what plain output is shown in.
constexpr int NORMAL_ATTR = 0x0F;

// Cursor shapes for _setcursortype.
constexpr int NOCURSOR = 0;
constexpr int SOLIDCURSOR = 1;
constexpr int NORMALCURSOR = 2;

void textmode(int mode);
void pc98fkeyoff();
void pc98fkeyon();
void _setcursortype(int shape);
void window(int left, int top, int right, int bottom);
void clrscr();
void gotoxy(int col, int row);
int wherex();
int wherey();
void textattr(int attr);
void textcolor(int colour);

// Attributed output: current attribute, inside the text window.
int cprintf(const char* format, ...);
int putch(int byte);
// Plain output: the console's own attribute, not bound by the window.
int printf(const char* format, ...);

// Waits for a key and gives its character byte (0 for a key without a
// character); no echo.
int getch();
// Waits for a key and gives its whole value: key code x 256 + character.
std::uint16_t pc98key(int mode);

void sound(int hz);
void nosound();
void delay(unsigned ms);

// Decimal text to a 32-bit integer: blanks, an optional sign, digits.
std::int32_t atol(const char* text);

// Ends the program with this status by unwinding to the host.
[[noreturn]] void exit(int status);

// What exit throws; the host catches it where it started the program.
struct ProgramExit {
    int status;
};

}  // namespace pc98
