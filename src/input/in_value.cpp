#include "input/input.h"
#include "platform/console.h"

namespace himando {

// The entry field is built with the check dialogue; until then no kind edits.
float in_value(std::int16_t /*kind*/, std::int16_t /*col*/, std::int16_t /*row*/) {
    pc98::textattr(0x0F);
    return 0.0f;
}

char* get_key(char* buffer, std::int16_t /*size*/) {
    buffer[0] = '\0';
    return buffer;
}

}  // namespace himando
