// PNG files, written with libpng.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "palette.h"

namespace render {

// 8-bit indexed pixels with their palette, as PNG bytes; false with error
// set when libpng fails.
bool encode_indexed_png(int width, int height, const std::uint8_t* pixels, const std::vector<Rgb>& palette,
                        std::vector<std::uint8_t>& png, std::string& error);

// 8-bit RGB pixels, 3 bytes each, row by row, as PNG bytes.
bool encode_rgb_png(int width, int height, const std::uint8_t* rgb, std::vector<std::uint8_t>& png, std::string& error);

// The same, written to a file; false with error set to the reason (libpng's,
// or the system's for the file).
bool write_rgb_png(const std::string& path, int width, int height, const std::uint8_t* rgb, std::string& error);

// Writes size bytes to a file, replacing what it held; false with error set
// to the system's reason.
bool write_file(const std::string& path, const void* data, std::size_t size, std::string& error);

}  // namespace render
