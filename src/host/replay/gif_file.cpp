/*
 * Turns frames into the bytes of a GIF through giflib and puts them in a file that gets its name
 * only at the end. giflib hands its bytes to output(), which passes them to put(); they gather in
 * buffer_ until flush() writes them out. The first failed write stays in error_, and put() then
 * refuses further bytes, so that the Failure thrown can carry the system's reason. The constructor
 * writes the screen descriptor, global palette and loop block; after it come the frame() calls and
 * a single finish().
 */
#include "gif_file.h"

#include <gif_lib.h>

#include "host/core/failure.h"
#include "host/core/printable.h"

namespace host::replay {

namespace {

constexpr std::size_t buffer_bytes = std::size_t{64} << 10;

int output(GifFileType* gif, const GifByteType* bytes, int n) {
    // UserData is the this that the constructor gives EGifOpen. giflib takes a count other than n
    // as a failed write, hence the 0.
    auto* file = static_cast<GifFile*>(gif->UserData);
    return file->put(bytes, static_cast<std::size_t>(n)) ? n : 0;
}

}  // namespace

GifFile::GifFile(const std::string& path, int width, int height, int scale, const std::vector<render::Rgb>& palette)
    : shown_(printable(path, 200)), scale_(scale), colours_(palette) {
    if (const std::error_code why = out_.open(path, FileOut::Way::part))
        throw Failure{"cannot create --gif file '" + shown_ + "': " + why.message()};
    buffer_.reserve(buffer_bytes);
    int error = 0;
    gif_ = EGifOpen(this, output, &error);
    if (!gif_) fail(error);
    EGifSetGifVersion(gif_, true);
    // giflib makes a colour map only of a power of two entries, so the palette is padded with
    // black: 9 colours take 4 bits and so 16 entries.
    global_entries_ = 1 << bits_for(palette.size());
    std::vector<GifColorType> colours(static_cast<std::size_t>(global_entries_), GifColorType{0, 0, 0});
    for (std::size_t i = 0; i < palette.size(); ++i) colours[i] = {palette[i].r, palette[i].g, palette[i].b};
    ColorMapObject* map = GifMakeMapObject(static_cast<int>(colours.size()), colours.data());
    if (!map) fail(E_GIF_ERR_NOT_ENOUGH_MEM);
    const int put = EGifPutScreenDesc(gif_, width * scale, height * scale, 8, 0, map);
    GifFreeMapObject(map);
    if (put == GIF_ERROR) fail(gif_->Error);
    // Loops for ever.
    static const GifByteType netscape[] = "NETSCAPE2.0";
    static const GifByteType forever[] = {1, 0, 0};
    if (EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
        EGifPutExtensionBlock(gif_, 11, netscape) == GIF_ERROR ||
        EGifPutExtensionBlock(gif_, 3, forever) == GIF_ERROR || EGifPutExtensionTrailer(gif_) == GIF_ERROR)
        fail(gif_->Error);
}

GifFile::~GifFile() {
    if (!gif_) return;
    // gif_ is still set only when finish() was not called. Closing frees giflib's memory, and what
    // it still writes goes through put() into members that are alive here.
    int error = 0;
    EGifCloseFile(gif_, &error);
}

bool GifFile::put(const std::uint8_t* bytes, std::size_t n) {
    if (error_) return false;
    // A block that would overfill the buffer first pushes out what is there; one larger than
    // buffer_bytes is still taken whole, the vector growing for it.
    if (buffer_.size() + n > buffer_bytes && !flush()) return false;
    buffer_.insert(buffer_.end(), bytes, bytes + n);
    return true;
}

bool GifFile::flush() {
    if (!error_) error_ = out_.write({reinterpret_cast<const char*>(buffer_.data()), buffer_.size()});
    buffer_.clear();
    return !error_;
}

// Closing here matters when the constructor fails, since the destructor does not run then; after a
// failed frame() the null gif_ keeps the destructor from closing twice. error_ outranks giflib's
// code, which knows only that a write failed.
void GifFile::fail(int gif_error) {
    std::string why = GifErrorString(gif_error) ? GifErrorString(gif_error) : "giflib failed";
    if (error_) why = error_.message();
    if (gif_) {
        int ignored = 0;
        EGifCloseFile(gif_, &ignored);
        gif_ = nullptr;
    }
    out_.discard();
    throw Failure{"cannot write --gif file '" + shown_ + "': " + why};
}

void GifFile::frame(const GifFrame& f, int delay_cs) {
    const GifCoding c = smallest_coding(f, colours_, global_entries_);
    GraphicsControlBlock control{};
    // Each frame stays in place under the next: a later one holds just a rectangle, and its
    // transparent pixels let the earlier picture show through.
    control.DisposalMode = DISPOSE_DO_NOT;
    control.UserInputFlag = false;
    control.DelayTime = delay_cs;
    control.TransparentColor = c.transparent;
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);
    ColorMapObject* map = nullptr;
    if (!c.table.empty()) {
        std::vector<GifColorType> colours;
        for (const render::Rgb& rgb : c.table) colours.push_back({rgb.r, rgb.g, rgb.b});
        map = GifMakeMapObject(static_cast<int>(colours.size()), colours.data());
        if (!map) fail(E_GIF_ERR_NOT_ENOUGH_MEM);
    }
    // giflib forgets, without freeing it, the table of the image before
    // when the next has none.
    if (!map && gif_->Image.ColorMap) {
        GifFreeMapObject(gif_->Image.ColorMap);
        gif_->Image.ColorMap = nullptr;
    }
    const PixelRect& r = f.rect;
    // The control extension applies to the image that follows it, so it goes first. giflib keeps a
    // copy of map, so ours is freed before fail() can throw.
    const bool described = EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, 4, extension) != GIF_ERROR &&
                           EGifPutImageDesc(gif_, r.left * scale_, r.top * scale_, r.width * scale_, r.height * scale_,
                                            false, map) != GIF_ERROR;
    if (map) GifFreeMapObject(map);
    if (!described) fail(gif_->Error);
    const auto scale = static_cast<std::size_t>(scale_);
    line_.resize(static_cast<std::size_t>(r.width) * scale);
    for (int y = 0; y < r.height; ++y) {
        const std::uint8_t* row = &c.values[static_cast<std::size_t>(y) * static_cast<std::size_t>(r.width)];
        // At scale 2 a row of 3 pixels makes a line of 6, taken from row[0], 0, 1, 1, 2, 2; the
        // loop below then writes that line twice.
        for (std::size_t x = 0; x < line_.size(); ++x) line_[x] = row[x / scale];
        for (int s = 0; s < scale_; ++s)
            if (EGifPutLine(gif_, line_.data(), static_cast<int>(line_.size())) == GIF_ERROR) fail(gif_->Error);
    }
}

void GifFile::finish() {
    int error = 0;
    // Cleared first so that the destructor does not close it again. Closing comes before flush(),
    // because it sends the GIF's last bytes through put() into buffer_.
    GifFileType* gif = gif_;
    gif_ = nullptr;
    if (EGifCloseFile(gif, &error) == GIF_ERROR || !flush()) {
        const std::string why = error_ ? error_.message() : GifErrorString(error);
        out_.discard();
        throw Failure{"cannot write --gif file '" + shown_ + "': " + why};
    }
    if (const std::error_code why = out_.commit())
        throw Failure{"cannot write --gif file '" + shown_ + "': " + why.message()};
}

}  // namespace host::replay
