// An animated GIF written with giflib, frame by frame as the run goes, the
// whole looping: the PC-98's colours as its global palette, each frame the
// rectangle that changed, coded as small as it comes (gif_coding.h).
// Written whole (host/core/file_out.h): into a part file beside FILE,
// renamed FILE once complete, or straight into a device or a FIFO.
#pragma once

#include <cstdint>
#include <string>
#include <system_error>
#include <vector>

#include "gif_coding.h"
#include "host/core/file_out.h"
#include "render/palette.h"

struct GifFileType;
using GifPixelType = unsigned char;

namespace host::replay {

class GifFile {
public:
    // width x height pixels, each scale x scale in the file; palette at
    // most 256 colours. Throws Failure (status 2) naming the file when it
    // cannot be created (also when it is a directory).
    GifFile(const std::string& path, int width, int height, int scale, const std::vector<render::Rgb>& palette);
    // Without finish(): the part file is removed.
    ~GifFile();
    GifFile(const GifFile&) = delete;
    GifFile& operator=(const GifFile&) = delete;

    // A frame shown for delay_cs hundredths of a second (up to 65535).
    // Throws Failure when it cannot be written.
    void frame(const GifFrame& f, int delay_cs);
    // Closes the file and gives it its name; throws Failure when that fails.
    void finish();

    // giflib's output: into the file through a buffer. False once a write
    // failed (the reason in error_).
    bool put(const std::uint8_t* bytes, std::size_t n);

private:
    [[noreturn]] void fail(int gif_error);
    bool flush();

    std::string shown_;  // the file's name as messages show it
    FileOut out_;
    std::vector<std::uint8_t> buffer_;
    std::error_code error_;  // the first write that failed
    int scale_;
    std::vector<render::Rgb> colours_;
    int global_entries_ = 2;
    std::vector<GifPixelType> line_;
    GifFileType* gif_ = nullptr;
};

}  // namespace host::replay
