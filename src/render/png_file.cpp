/*
 * Encodes 8-bit pixels as a PNG in a byte vector. The public functions describe their image in a
 * Layout and pass it to encode_into(), which empties the output and ties it to a Sink for libpng's
 * callbacks. encode() then calls libpng in the order it needs: header, palette and settings before
 * the info, then the rows, then the end. An error on the way jumps back into encode(), which frees
 * libpng's structures and returns false, the reason left in the Sink.
 */
#include "png_file.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <new>

namespace render {

namespace {

// Where libpng's output and its error message go. libpng reports an error
// by a longjmp back into encode(), so nothing with a destructor may live
// between its setjmp and the calls that can fail: the bytes are kept here,
// outside that frame, and the callbacks let no exception escape into C.
struct Sink {
    std::vector<std::uint8_t>* out;
    char message[200];
};

void on_error(png_structp png, png_const_charp message) {
    auto* sink = static_cast<Sink*>(png_get_error_ptr(png));
    std::snprintf(sink->message, sizeof sink->message, "%s", message ? message : "libpng failed");
    // libpng requires its error function not to return. The message is copied first, cut to 199
    // characters if longer.
    png_longjmp(png, 1);
}

// Given no warning function, libpng would print warnings to stderr.
void on_warning(png_structp /*png*/, png_const_charp /*message*/) {}

void on_write(png_structp png, png_bytep data, png_size_t length) {
    auto* sink = static_cast<Sink*>(png_get_io_ptr(png));
    bool stored = true;
    try {
        sink->out->insert(sink->out->end(), data, data + length);
    } catch (const std::bad_alloc&) {
        stored = false;
    }
    // Raised only after the catch block has ended: a longjmp out of the handler would skip the
    // release of the caught exception.
    if (!stored) png_error(png, "out of memory");
}

// Does nothing, but must be passed: without it libpng would flush the io pointer as a FILE*, and
// here that is a Sink.
void on_flush(png_structp /*png*/) {}

struct Layout {
    int width, height;
    int colour_type;
    int bytes_per_pixel;
    const png_color* palette;
    int palette_size;
    bool fast = false;
};

bool encode(Sink& sink, const Layout& l, const std::uint8_t* data) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, on_error, on_warning);
    if (!png) {
        std::snprintf(sink.message, sizeof sink.message, "libpng cannot start (out of memory)");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        std::snprintf(sink.message, sizeof sink.message, "libpng cannot start (out of memory)");
        return false;
    }
    // Returns 0 at first, and nonzero when on_error jumps back. png and info are set before it and
    // not changed afterwards, so both still hold their values for the cleanup.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &sink, on_write, on_flush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(l.width), static_cast<png_uint_32>(l.height), 8, l.colour_type,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (l.palette) png_set_PLTE(png, info, l.palette, l.palette_size);
    if (l.fast) {
        // a picture to be shown at once, not kept: zlib's fastest, no filters
        png_set_compression_level(png, 1);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    }
    png_write_info(png, info);
    // Rows lie without padding: 640 pixels take 640 bytes indexed, 1920 as RGB.
    const std::size_t stride = static_cast<std::size_t>(l.width) * static_cast<std::size_t>(l.bytes_per_pixel);
    for (int y = 0; y < l.height; ++y) png_write_row(png, data + static_cast<std::size_t>(y) * stride);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool encode_into(const Layout& layout, const std::uint8_t* data, std::vector<std::uint8_t>& png, std::string& error) {
    png.clear();
    Sink sink{&png, {}};
    if (encode(sink, layout, data)) return true;
    error = sink.message;
    // Drops the part of the stream written before the error.
    png.clear();
    return false;
}

}  // namespace

bool encode_indexed_png(int width, int height, const std::uint8_t* pixels, const std::vector<Rgb>& palette,
                        std::vector<std::uint8_t>& png, std::string& error, bool fast) {
    png_color colours[PNG_MAX_PALETTE_LENGTH];
    // Entries past 256 are left out; an 8-bit pixel cannot reach them.
    const int size = static_cast<int>(std::min<std::size_t>(palette.size(), PNG_MAX_PALETTE_LENGTH));
    for (int i = 0; i < size; ++i) colours[i] = {palette[i].r, palette[i].g, palette[i].b};
    return encode_into({width, height, PNG_COLOR_TYPE_PALETTE, 1, colours, size, fast}, pixels, png, error);
}

bool encode_rgb_png(int width, int height, const std::uint8_t* rgb, std::vector<std::uint8_t>& png,
                    std::string& error) {
    return encode_into({width, height, PNG_COLOR_TYPE_RGB, 3, nullptr, 0}, rgb, png, error);
}

}  // namespace render
