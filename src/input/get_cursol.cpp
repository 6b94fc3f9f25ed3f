#include "input/input.h"
#include "platform/console.h"

namespace himando {

namespace {

struct KeyCommand {
    std::uint16_t key;
    std::int16_t code;
};

// clang-format off
const KeyCommand key_commands[] = {
    {0x0131, 1}, {0x4A31, 1}, {0x0232, 2}, {0x4B32, 2}, {0x0333, 3}, {0x4C33, 3},
    {0x0434, 4}, {0x4634, 4}, {0x0535, 5}, {0x4735, 5}, {0x0636, 6}, {0x4836, 6},
    {0x0737, 7}, {0x4237, 7}, {0x0838, 8}, {0x4338, 8}, {0x0939, 9}, {0x4439, 9},
    {0x3D00, down_key}, {0x3A00, up_key}, {0x3B00, left_key}, {0x3C00, right_key},
    {0x001B, esc_key}, {0x0F09, tab_key}, {0x3F00, help_key}, {0x1C0D, return_key},
};
// clang-format on

}  // namespace

std::int16_t get_cursol() {
    const std::uint16_t key = pc98::pc98key(0);
    for (const KeyCommand& kc : key_commands)
        if (kc.key == key) return kc.code;
    return other_key;
}

}  // namespace himando
