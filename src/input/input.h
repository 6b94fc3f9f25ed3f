// Keyboard input: command codes and the measurement entry field.
#pragma once

#include <cstdint>

namespace himando {

// The command code of one key: the digits 1-9 are their own numbers.
enum command_code : std::int16_t {
    other_key = 0,
    down_key = 11,
    up_key = 12,
    left_key = 13,
    right_key = 14,
    esc_key = 15,
    tab_key = 16,
    help_key = 17,
    return_key = 99,
};

// Which measurement an entry field holds.
enum field_kind : std::int16_t {
    height_field = 100,
    weight_field = 101,
};

// Waits for one key and gives its command code: a digit 1-9 as that number,
// or one of command_code.
std::int16_t get_cursol();

// Lets the user type one measurement into the field at (col, row). Gives the
// whole number typed, 16-bit wrapped.
float in_value(std::int16_t kind, std::int16_t col, std::int16_t row);

// The line editor behind in_value: edits at the cursor in the current
// attribute, ends on RETURN, returns buffer holding 0 to size - 1 characters.
char* get_key(char* buffer, std::int16_t size);

}  // namespace himando
