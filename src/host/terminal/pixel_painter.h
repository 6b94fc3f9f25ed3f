// The screen's own pixels on a terminal that shows images (sixel or kitty's
// graphics): the composed frame (text over graphics, the cursor blinking as
// the window draws it) at the largest whole scale that fits, its top left
// corner at the terminal's; after the first picture only the rectangles
// that changed. The gloss is text beside or below the picture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "curses_screen.h"
#include "gloss_text.h"
#include "host/core/cursor_blink.h"
#include "painter.h"
#include "probe.h"
#include "render/frame.h"
#include "render/palette.h"

namespace host::terminal {

enum class PixelProtocol { sixel, kitty };

// Where the picture goes on a terminal: its scale and the terminal cells it
// covers. A sixel image that reached the last row would scroll the screen,
// so sixel leaves that row free.
struct PictureFit {
    int scale = 0;  // 0: not even 1x fits
    int cols = 0, rows = 0;
};
PictureFit fit_picture(PixelProtocol p, PixelSize cell, int cols, int rows);

// The terminal cells (from 0) a rectangle of the picture's pixels at that
// scale touches, as a rectangle of cells: rows [top, bottom), cols [left, right).
struct CellBox {
    int left, top, right, bottom;
    bool operator==(const CellBox&) const = default;
};
// The changed cells of the screen as boxes of terminal cells to send again,
// neighbours merged.
std::vector<CellBox> boxes_to_send(const std::vector<render::CellSpot>& cells, int scale, PixelSize cell,
                                   const PictureFit& fit);

class PixelPainter final : public Painter {
public:
    // colour_registers, largest: the sixel terminal's (0 where it did not say).
    PixelPainter(CursesScreen& screen, GlossText& gloss, PixelProtocol protocol, PixelSize cell, int colour_registers,
                 PixelSize largest, Clock::time_point now);

    PixelProtocol protocol() const { return protocol_; }
    PixelSize cell() const { return cell_; }
    // Whether the picture fits the terminal as it is now.
    bool fits() const;
    PictureFit fit() const { return fit_picture(protocol_, cell_, screen_.cols(), screen_.rows()); }

    void paint(const machine::Machine& m, Clock::time_point now, bool redraw) override;
    std::optional<Clock::time_point> next_change(Clock::time_point now) const override {
        return blink_.next_change(now);
    }
    void keys_typed(Clock::time_point now) override { blink_.restart(now); }
    void leave() override;
    // What removes the picture, for a crash (written as it is).
    std::string leave_sequence() const;

    // The bytes of images sent by the last paint, and in how many pieces.
    std::size_t last_bytes() const { return last_bytes_; }
    std::size_t last_pieces() const { return last_pieces_; }

private:
    Room gloss_room() const;
    std::uint8_t index_of(const render::Rgb& c);
    void take_cells(const std::vector<render::CellSpot>& cells, const machine::Machine& m);
    // The picture's pixels at scale in a rectangle of them, as indices into
    // the palette, the cursor drawn where it is lit.
    void pixels_in(int x, int y, int width, int height, std::vector<std::uint8_t>& out) const;
    // The picture's pixels in a rectangle of them as an indexed PNG file.
    std::vector<std::uint8_t> png_of(int x, int y, int width, int height) const;
    // One box of terminal cells as sixel images at its place (more than one
    // where the terminal takes none so large).
    std::string sixel_box(const CellBox& box) const;
    // Whether everything is drawn again: the first time, after a redraw or a
    // new scale or palette; the screen then cleared.
    bool begin_whole(const machine::Machine& m, const PictureFit& f, bool redraw, std::string& out);
    // The cells to send again: what the composer found changed, and the
    // cursor's old and new cells.
    std::vector<render::CellSpot> changed_cells(const machine::Machine& m, Clock::time_point now, bool& whole);
    void send_kitty(const std::vector<render::CellSpot>& cells, bool whole, std::string& out);
    void send_sixel(const std::vector<render::CellSpot>& cells, bool whole, std::string& out);

    CursesScreen& screen_;
    GlossText& gloss_;
    PixelProtocol protocol_;
    PixelSize cell_;
    int registers_;
    PixelSize largest_;
    std::uint32_t id_;

    render::FrameComposer composer_;
    std::vector<render::Rgb> palette_;
    int palette_colours_ = 0;            // the machine's colours the palette is for
    std::vector<std::uint8_t> indexed_;  // the composed frame, 1x, as palette indices
    CursorBlink blink_;
    bool cursor_lit_ = false;
    render::CellSpot cursor_{0, 0};
    std::uint8_t cursor_index_ = 0;

    PictureFit shown_fit_;  // what the terminal shows; scale 0: nothing yet
    bool image_shown_ = false;
    std::size_t last_bytes_ = 0, last_pieces_ = 0;
};

}  // namespace host::terminal
