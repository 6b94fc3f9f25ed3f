#include <cstring>

#include "input/input.h"
#include "platform/console.h"

namespace himando {

namespace {

constexpr int field_width = 10;
constexpr int attr_entry = 0x203;  // reverse cyan

constexpr int key_return = 13;
constexpr int key_backspace = 8;

// Digits, letters and the decimal point are characters of the field; RETURN
// and BACKSPACE edit it. Every other byte, Shift JIS halves included, is dropped.
bool is_field_byte(int c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '.' || c == key_return ||
           c == key_backspace;
}

}  // namespace

float in_value(std::int16_t kind, std::int16_t col, std::int16_t row) {
    // The hyphens keep the byte at the write position from ever reading as RETURN.
    char buffer[field_width];
    std::memcpy(buffer, "---------", field_width);

    if (kind == height_field || kind == weight_field) {
        pc98::gotoxy(col, row);
        pc98::textattr(attr_entry);
        get_key(buffer, field_width);
        pc98::gotoxy(col, row);
        pc98::printf("          ");
        pc98::gotoxy(col, row);
        pc98::printf("%s", buffer);
    }
    pc98::textattr(pc98::NORMAL_ATTR);

    // Only the low 16 bits count, read as a signed number.
    const auto bits = static_cast<std::uint16_t>(static_cast<std::uint32_t>(pc98::atol(buffer)) & 0xFFFFu);
    return static_cast<float>(static_cast<std::int16_t>(bits));
}

char* get_key(char* buffer, std::int16_t size) {
    buffer[0] = '\0';
    int n = 0;
    const int sx = pc98::wherex();
    const int last = size - 1;

    for (;;) {
        int c;
        do {
            c = pc98::getch();
        } while (!is_field_byte(c));
        buffer[n] = static_cast<char>(c);
        const bool editing_key = c == key_return || c == key_backspace;

        if (n < last && !editing_key) {
            ++n;
            pc98::putch(c);
        }
        // A full field keeps the cursor on its ninth cell.
        if (n == last && !editing_key) pc98::gotoxy(sx + 8, pc98::wherey());

        if (c == key_backspace) {
            if (n > 0 && n < last) {
                buffer[n] = '\0';
                --n;
                buffer[n] = '\0';
                pc98::putch(' ');
                pc98::gotoxy(pc98::wherex() - 2, pc98::wherey());
                pc98::putch(' ');
                pc98::gotoxy(pc98::wherex() - 1, pc98::wherey());
            } else if (n == last) {
                buffer[n] = '\0';
                --n;
                buffer[n] = '\0';
                pc98::putch(' ');
                pc98::gotoxy(pc98::wherex() - 1, pc98::wherey());
            } else {
                buffer[0] = '\0';
                pc98::gotoxy(sx, pc98::wherey());
            }
        }

        if (buffer[n] == key_return) {
            buffer[n] = '\0';
            return buffer;
        }
    }
}

}  // namespace himando
