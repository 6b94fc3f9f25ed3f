/*
 * Writes an animated GIF through giflib: the constructor opens the .part file and writes the
 * palette and loop block, frame() appends one picture per call, and finish() closes the file and
 * gives it its real name. The handle gif_ tells who still has to clean up: while it is set the
 * destructor closes and removes the .part file, and both fail() and finish() set it to null once
 * they take that over. No frame may follow finish().
 */
#include "gif_file.h"

#include <fcntl.h>
#include <gif_lib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "host/core/failure.h"
#include "host/core/printable.h"

namespace host::replay {

// Errors after the open go through fail(), which removes the .part file itself, because the
// destructor does not run when a constructor throws.
GifFile::GifFile(const std::string& path, int width, int height, int scale, const std::vector<render::Rgb>& palette)
    : path_(path),
      part_(path + ".part"),
      scale_(scale),
      unchanged_(static_cast<std::uint8_t>(palette.size())),
      line_(static_cast<std::size_t>(width) * static_cast<std::size_t>(scale)) {
    const int fd = ::open(part_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) throw Failure{"cannot create --gif file '" + printable(part_, 200) + "': " + std::strerror(errno)};
    int error = 0;
    gif_ = EGifOpenFileHandle(fd, &error);
    // Without a handle fail() has nothing to close, so the descriptor is closed here.
    if (!gif_) {
        ::close(fd);
        fail(error);
    }
    // Marks the file as GIF89, which the extension blocks need; the version goes out with the
    // screen descriptor, so it has to be set before that.
    EGifSetGifVersion(gif_, true);
    // A colour table has a power of two entries, room for "unchanged" too.
    int entries = 2;
    while (entries < static_cast<int>(palette.size()) + 1) entries *= 2;
    // With 16 colours the loop needs 17 entries and ends at 32; the entries past the palette stay
    // black.
    std::vector<GifColorType> colours(static_cast<std::size_t>(entries), GifColorType{0, 0, 0});
    for (std::size_t i = 0; i < palette.size(); ++i) colours[i] = {palette[i].r, palette[i].g, palette[i].b};
    ColorMapObject* map = GifMakeMapObject(entries, colours.data());
    if (!map) fail(E_GIF_ERR_NOT_ENOUGH_MEM);
    const int put = EGifPutScreenDesc(gif_, width * scale, height * scale, 8, 0, map);
    GifFreeMapObject(map);
    if (put == GIF_ERROR) fail(gif_->Error);
    // Loops for ever.
    static const GifByteType netscape[] = "NETSCAPE2.0";
    // Sub-block 1 with a 16-bit loop count of 0, which means no end.
    static const GifByteType forever[] = {1, 0, 0};
    if (EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
        EGifPutExtensionBlock(gif_, 11, netscape) == GIF_ERROR ||
        EGifPutExtensionBlock(gif_, 3, forever) == GIF_ERROR || EGifPutExtensionTrailer(gif_) == GIF_ERROR)
        fail(gif_->Error);
}

// A null handle means finish() or fail() has already dealt with the file.
GifFile::~GifFile() {
    if (!gif_) return;
    int error = 0;
    EGifCloseFile(gif_, &error);
    ::unlink(part_.c_str());
}

void GifFile::fail(int gif_error) {
    // Saved first, since closing and unlinking below may change errno.
    const int system_error = errno;
    std::string why = GifErrorString(gif_error) ? GifErrorString(gif_error) : "giflib failed";
    if (gif_error == E_GIF_ERR_WRITE_FAILED || gif_error == E_GIF_ERR_CLOSE_FAILED) why = std::strerror(system_error);
    if (gif_) {
        int ignored = 0;
        EGifCloseFile(gif_, &ignored);
        gif_ = nullptr;
    }
    ::unlink(part_.c_str());
    throw Failure{"cannot write --gif file '" + printable(part_, 200) + "': " + why};
}

// Here pixels holds just the rectangle, r.width indices to a row, and r.width must not exceed the
// constructor's width, for which line_ is sized.
void GifFile::frame(const std::vector<std::uint8_t>& pixels, const PixelRect& r, int delay_cs) {
    GraphicsControlBlock control{};
    // The picture stays in place after its delay, so the transparent pixels of the next frame show
    // it through.
    control.DisposalMode = DISPOSE_DO_NOT;
    control.UserInputFlag = false;
    control.DelayTime = delay_cs;
    control.TransparentColor = unchanged_;
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);
    if (EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, 4, extension) == GIF_ERROR ||
        EGifPutImageDesc(gif_, r.left * scale_, r.top * scale_, r.width * scale_, r.height * scale_, false, nullptr) ==
            GIF_ERROR)
        fail(gif_->Error);
    // Scaling repeats pixels, then lines: at scale 2 the row a b c becomes a a b b c c and is
    // written twice.
    const int line_width = r.width * scale_;
    for (int y = 0; y < r.height; ++y) {
        const std::uint8_t* row = &pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(r.width)];
        for (int x = 0; x < r.width; ++x)
            for (int s = 0; s < scale_; ++s)
                line_[static_cast<std::size_t>(x) * static_cast<std::size_t>(scale_) + static_cast<std::size_t>(s)] =
                    row[x];
        for (int s = 0; s < scale_; ++s)
            if (EGifPutLine(gif_, line_.data(), line_width) == GIF_ERROR) fail(gif_->Error);
    }
}

void GifFile::finish() {
    int error = 0;
    GifFileType* gif = gif_;
    gif_ = nullptr;
    // Cleared so that a value found after a failed close is the system's reason; otherwise
    // giflib's own text is used.
    errno = 0;
    if (EGifCloseFile(gif, &error) == GIF_ERROR) {
        const int system_error = errno;
        ::unlink(part_.c_str());
        throw Failure{"cannot write --gif file '" + printable(part_, 200) +
                      "': " + (system_error ? std::strerror(system_error) : GifErrorString(error))};
    }
    if (::rename(part_.c_str(), path_.c_str()) != 0) {
        const int why = errno;
        ::unlink(part_.c_str());
        throw Failure{"cannot rename --gif file '" + printable(part_, 200) + "' to '" + printable(path_, 200) +
                      "': " + std::strerror(why)};
    }
}

}  // namespace host::replay
