// The session as an animated GIF: at every change of the screen (a key's
// effect, a cursor's blink) a frame from the moment it changed, each frame
// shown until the next on the run's clock. GIF delays count hundredths of a
// second; each frame's are the rounded moment of the next one less its own,
// so that rounding never adds up, and a picture that lasts less than a
// hundredth is merged into the one after it. The screen is the composed
// 640x400 frame with the cursor as the window draws it: a block in its cell's
// text colour, blinking where the program shows it.
#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "gif_file.h"
#include "host/core/cursor_blink.h"
#include "host/core/display.h"
#include "render/frame.h"

namespace host::replay {

// Every colour a composed frame can hold on a machine of that many colours.
using render::screen_colours;

class GifRecorder final : public Display {
public:
    // How long the last picture stays before the GIF starts again.
    static constexpr std::uint64_t hold_ms = 2000;
    // The longest a GIF waits for a key: a longer wait is shown this long,
    // so that a stretch where only the cursor blinks costs 20 frames at most.
    static constexpr std::uint64_t longest_wait_ms = 10000;
    // The longest the keys of a GIF's script may take, waits as shown: an
    // hour (of its program's own delays on top, its jingles).
    static constexpr std::uint64_t longest_keys_ms = 3600000;

    GifRecorder(GifFile& file, int colours);

    void show(const machine::Machine& m, Clock::time_point now) override;
    std::optional<Clock::time_point> next_change(Clock::time_point now) const override {
        return blink_.next_change(now);
    }
    void keys_typed(Clock::time_point now) override { blink_.restart(now); }

    // The run ended at end_ms: the last picture stays hold_ms (its cursor
    // blinking on while the program still waits for a key), then the file is
    // complete. Throws Failure when it cannot be written.
    void finish(const machine::Machine& m, std::uint64_t end_ms, bool waiting);

    // The moment of a time point on the run's clock, which starts at the
    // clock's epoch.
    static std::uint64_t ms_of(Clock::time_point t);

private:
    static constexpr int width = render::Frame::width;
    static constexpr int height = render::Frame::height;

    // The screen as shown at ms is picture_.
    void picture_at(std::uint64_t ms);
    // pending_ written as a frame shown until ms.
    void write_pending(std::uint64_t until_ms);
    // Where pending_ differs from written_ (a pixel where they are the same).
    PixelRect changed_rect() const;
    std::uint8_t index_of(const std::uint8_t* rgb) const;

    GifFile& file_;
    std::unordered_map<std::uint32_t, std::uint8_t> index_;  // 0xRRGGBB to its palette index
    render::FrameComposer composer_;
    CursorBlink blink_{Clock::time_point()};
    std::vector<std::uint8_t> screen_;   // the composed frame as indices, without the cursor
    std::vector<std::uint8_t> picture_;  // with the cursor
    int cursor_col_ = 0, cursor_row_ = 0;
    bool cursor_lit_ = false;
    std::vector<std::uint8_t> pending_;  // the picture from pending_ms_, not written yet
    std::uint64_t pending_ms_ = 0;
    bool have_pending_ = false;
    std::vector<std::uint8_t> written_;  // what the GIF shows after the frames written
    bool first_ = true;
    GifFrame frame_;
};

}  // namespace host::replay
