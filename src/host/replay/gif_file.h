// An animated GIF written with giflib, frame by frame as the run goes: the
// PC-98's colours as its one palette, each frame the rectangle that changed
// (its unchanged pixels transparent), the whole looping. Written into
// FILE.part, never over a file there nor through a symbolic link, and
// renamed FILE once complete.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "render/palette.h"

struct GifFileType;

namespace host::replay {

struct PixelRect {
    int left = 0, top = 0, width = 0, height = 0;
};

class GifFile {
public:
    // width x height pixels, each scale x scale in the file; palette at most
    // 255 colours, and the index after the last means "unchanged". Throws
    // Failure (status 2) naming the file when it cannot be created.
    GifFile(const std::string& path, int width, int height, int scale, const std::vector<render::Rgb>& palette);
    // Without finish(): the .part file is removed.
    ~GifFile();
    GifFile(const GifFile&) = delete;
    GifFile& operator=(const GifFile&) = delete;

    // The index that leaves a pixel as the frame before left it.
    std::uint8_t unchanged() const { return unchanged_; }

    // A frame of the rectangle r of pixels (width x height indices, row by
    // row), shown for delay_cs hundredths of a second (up to 65535). Throws
    // Failure when it cannot be written.
    void frame(const std::vector<std::uint8_t>& pixels, const PixelRect& r, int delay_cs);
    // Closes the file and renames it; throws Failure when that fails.
    void finish();

private:
    [[noreturn]] void fail(int gif_error);

    std::string path_, part_;
    int scale_;
    std::uint8_t unchanged_;
    GifFileType* gif_ = nullptr;
    std::vector<std::uint8_t> line_;
};

}  // namespace host::replay
