// Keyboard input: command codes and the measurement entry field.
#pragma once

#include <cstdint>

namespace himando {

// Waits for one key and gives its command code: 1-9 digits, 11 down, 12 up,
// 13 left, 14 right, 15 ESC, 16 TAB, 17 HELP, 99 RETURN, 0 any other key.
std::int16_t get_cursol();

// Lets the user type one measurement into the field at (col, row); kind 100
// is the height, 101 the weight. Gives the whole number typed, 16-bit wrapped.
float in_value(std::int16_t kind, std::int16_t col, std::int16_t row);

// The line editor behind in_value: edits at the cursor in the current
// attribute, ends on RETURN, returns buffer holding 0 to size - 1 characters.
char* get_key(char* buffer, std::int16_t size);

}  // namespace himando
