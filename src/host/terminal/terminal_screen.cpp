/*
 * Chooses between two painters on one curses session, cells and pixels, and passes drawing and
 * leaving on to the one in use. show decides anew at each call whether the pixel picture fits, and
 * swaps painters when the answer changes; pixels_active_ records which one has the screen, and
 * painter() goes by it. Both painters share the session and the gloss.
 */
#include "terminal_screen.h"

#include <chrono>
#include <cstdlib>

#include "host/core/report.h"

namespace host::terminal {

TerminalScreen::TerminalScreen(CursesScreen& session, const PainterChoice& choice, const ViewOptions& view, bool gloss,
                               Clock::time_point now)
    : session_(session), gloss_(session, gloss), cells_(session, gloss_, view) {
    if (choice.kind != PainterKind::cells) {
        const PixelProtocol p = choice.kind == PainterKind::sixel ? PixelProtocol::sixel : PixelProtocol::kitty;
        pixels_ = std::make_unique<PixelPainter>(session, gloss_, p, choice.cell, choice.colour_registers,
                                                 choice.largest_sixel, now);
    }
    // The variable names a file to append to; unset or empty, log_ stays closed and log returns at
    // once.
    if (const char* path = std::getenv("HIMANDO_PRESENT_LOG"); path && *path) log_.open(path, std::ios::app);
}

Painter& TerminalScreen::painter() {
    if (pixels_active_) return *pixels_;
    return cells_;
}

void TerminalScreen::log(const char* name, std::size_t bytes, std::size_t pieces, int scale) {
    if (!log_.is_open()) return;
    const auto us =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch());
    log_ << us.count() << ' ' << name << ' ' << bytes << ' ' << pieces << ' ' << scale << '\n' << std::flush;
}

void TerminalScreen::show(const machine::Machine& m, Clock::time_point now) {
    if (!session_.started()) return;
    bool redraw = session_.take_redraw();
    const bool want_pixels = pixels_ && pixels_->fits();
    if (pixels_ && !want_pixels && !told_too_small_) {
        const PixelSize cell = pixels_->cell();
        report("the terminal's " + std::to_string(session_.cols() * cell.width) + "x" +
               std::to_string(session_.rows() * cell.height) +
               " pixels do not hold the 640x400 picture; showing cells until they do");
        told_too_small_ = true;
    }
    // The old painter must leave before the flag turns, since painter() goes by the flag. The new
    // one then draws in full, as the screen last held the other's work.
    if (want_pixels != pixels_active_) {
        painter().leave();
        pixels_active_ = want_pixels;
        redraw = true;
    }
    painter().paint(m, now, redraw);
    if (pixels_active_) {
        // A paint that sent no pieces leaves no line in the log.
        if (pixels_->last_pieces() > 0)
            log(pixels_->protocol() == PixelProtocol::sixel ? "sixel" : "kitty", pixels_->last_bytes(),
                pixels_->last_pieces(), pixels_->fit().scale);
    } else if (redraw) {
        log("cells", 0, 0, 0);
    }
}

std::optional<Display::Clock::time_point> TerminalScreen::next_change(Clock::time_point now) const {
    if (pixels_active_) return pixels_->next_change(now);
    return std::nullopt;
}

void TerminalScreen::keys_typed(Clock::time_point now) {
    if (pixels_) pixels_->keys_typed(now);
}

void TerminalScreen::suspend(SignalPipe& signals) {
    painter().leave();
    session_.suspend(signals);
}

void TerminalScreen::stop() {
    if (session_.started()) painter().leave();
    session_.stop();
}

// Goes by pixels_, not pixels_active_: run_terminal hands this to CrashRestore before the first
// show, and the swap to pixels comes only later.
std::string TerminalScreen::leave_sequence() const {
    return (pixels_ ? pixels_->leave_sequence() : std::string()) + session_.leave_sequence();
}

std::string TerminalScreen::closing_note() const {
    if (!gloss_.only_in_title()) return {};
    return "a terminal of 26 rows or more shows the English gloss below the screen (this one had no row to spare)";
}

}  // namespace host::terminal
