// The machine's screen on the terminal: the session (curses_screen.h) and
// the painter that draws on it, chosen at the start (probe.h) and kept
// while the picture fits; when the terminal is made too small for the
// picture, cells until it is large enough again.
#pragma once

#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "cell_painter.h"
#include "curses_screen.h"
#include "gloss_text.h"
#include "host/core/display.h"
#include "pixel_painter.h"

namespace host::terminal {

class SignalPipe;

class TerminalScreen final : public Display {
public:
    // choice: the painter the start chose; gloss: the English gloss in the
    // room the painter leaves (the title where there is none).
    TerminalScreen(CursesScreen& session, const PainterChoice& choice, const ViewOptions& view, bool gloss,
                   Clock::time_point now);

    void show(const machine::Machine& m, Clock::time_point now) override;
    std::optional<Clock::time_point> next_change(Clock::time_point now) const override;
    void keys_typed(Clock::time_point now) override;

    // The session's, with the painter's images removed first.
    void suspend(SignalPipe& signals);
    void stop();
    // What gives the terminal back in a crash, images removed first.
    std::string leave_sequence() const;
    // A line to say at the end, if any: the gloss had no room.
    std::string closing_note() const;
    // The pixel painter, if one was chosen; whether it draws now.
    bool draws_pixels() const { return pixels_active_; }

private:
    Painter& painter();
    // HIMANDO_PRESENT_LOG: a line for each picture sent,
    // "MICROSECONDS PAINTER BYTES PIECES SCALE" (the bytes and pieces of images).
    void log(const char* name, std::size_t bytes, std::size_t pieces, int scale);

    CursesScreen& session_;
    GlossText gloss_;
    CellPainter cells_;
    std::unique_ptr<PixelPainter> pixels_;
    bool pixels_active_ = false;
    bool told_too_small_ = false;
    std::ofstream log_;  // HIMANDO_PRESENT_LOG
};

}  // namespace host::terminal
