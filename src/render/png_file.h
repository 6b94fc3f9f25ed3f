// PNG images encoded with libpng into memory; the hosts write the bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "palette.h"

namespace render {

// 8-bit indexed pixels with their palette, as PNG bytes; false with error
// set when libpng fails. fast: compressed at zlib's fastest, for a picture
// sent at once rather than kept.
bool encode_indexed_png(int width, int height, const std::uint8_t* pixels, const std::vector<Rgb>& palette,
                        std::vector<std::uint8_t>& png, std::string& error, bool fast = false);

// 8-bit RGB pixels, 3 bytes each, row by row, as PNG bytes.
bool encode_rgb_png(int width, int height, const std::uint8_t* rgb, std::vector<std::uint8_t>& png, std::string& error);

}  // namespace render
