#include "png_file.h"

#include <png.h>

#include <cstdio>
#include <memory>

namespace render {

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

bool write_png(const std::string& path, int width, int height, int colour_type, const std::uint8_t* data,
               int bytes_per_pixel, const std::vector<Rgb>* palette) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, colour_type,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> colours;
    if (palette) {
        for (const Rgb& c : *palette) colours.push_back({c.r, c.g, c.b});
        png_set_PLTE(png, info, colours.data(), static_cast<int>(colours.size()));
    }
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
        png_write_row(png, data + static_cast<std::size_t>(y) * static_cast<std::size_t>(width * bytes_per_pixel));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fflush(file.get()) == 0;
}

}  // namespace

bool write_indexed_png(const std::string& path, int width, int height, const std::uint8_t* pixels,
                       const std::vector<Rgb>& palette) {
    return write_png(path, width, height, PNG_COLOR_TYPE_PALETTE, pixels, 1, &palette);
}

bool write_rgb_png(const std::string& path, int width, int height, const std::uint8_t* rgb) {
    return write_png(path, width, height, PNG_COLOR_TYPE_RGB, rgb, 3, nullptr);
}

}  // namespace render
