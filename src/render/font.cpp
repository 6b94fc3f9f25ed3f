#include "font.h"

#include "font_table.h"
#include "machine/cp932.h"

namespace render::font {

const std::uint8_t* half_width(std::uint8_t code) { return font_table::half[code]; }

const std::uint8_t* full_width(std::uint8_t lead, std::uint8_t trail) {
    if (!machine::is_sjis_lead(lead) || !machine::is_sjis_trail(trail)) return font_table::full[0];
    const int slot = lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + 31;
    return font_table::full[font_table::full_index[slot][trail - 0x40]];
}

std::size_t table_bytes() {
    return sizeof font_table::half + sizeof font_table::full_index + font_table::full_count * 32;
}

const char* source_file() { return font_table::source; }

}  // namespace render::font
