// Writing PNG files with libpng.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "palette.h"

namespace render {

// 8-bit indexed pixels with their palette; false (and errno set) on failure.
bool write_indexed_png(const std::string& path, int width, int height, const std::uint8_t* pixels,
                       const std::vector<Rgb>& palette);

// 8-bit RGB pixels, 3 bytes each, row by row.
bool write_rgb_png(const std::string& path, int width, int height, const std::uint8_t* rgb);

}  // namespace render
