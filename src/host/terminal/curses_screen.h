// The terminal through ncursesw: the machine's screen drawn in it (only what
// changed), its keys read into the machine's keyboard, and the terminal
// given back as it was found.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cell_view.h"
#include "gloss/gloss.h"
#include "host/core/display.h"
#include "machine/machine.h"
#include "term_keys.h"

namespace host::terminal {

class SignalPipe;

// Whether what tigetstr gave is a string capability the terminal has: not
// null (absent), not (char*) -1 (no string capability by that name).
bool has_string_capability(const char* s);

class CursesScreen : public Display {
public:
    // gloss: the English gloss in the rows below the screen, where the
    // terminal has more than 25.
    CursesScreen(const ViewOptions& options, bool gloss) : options_(options), gloss_shown_(gloss) {}
    ~CursesScreen() override { stop(); }
    CursesScreen(const CursesScreen&) = delete;
    CursesScreen& operator=(const CursesScreen&) = delete;

    // Throws Failure unless the terminal on standard output is one curses
    // can drive (its description is known and can place the cursor), naming
    // the fix. Asked before anything else is set up, and leaves nothing
    // behind.
    static void check_usable();
    // The terminal type to suggest: nearly every terminal today takes it.
    static constexpr const char* usual_term = "TERM=xterm-256color";

    // Takes over the terminal on standard input and output; throws Failure
    // when it cannot.
    void start();
    // Gives the terminal back: keypad and cursor as they were, the alternate
    // screen left. Does nothing when not started.
    void stop();

    // Draws what changed since the last call (everything after a resize or a
    // return from a stop), and the gloss below it. The terminal blinks its
    // own cursor. A terminal of 24 rows shows rows 1-24 with row 25's
    // graphics folded into row 24 (ViewOptions::fold_row_25).
    void show(const machine::Machine& m, Clock::time_point now) override;
    std::optional<Clock::time_point> next_change(Clock::time_point /*now*/) const override { return std::nullopt; }
    // The keys that have come, as PC-98 keys: at most a batch of what the
    // terminal gave (KeyDecoder::read_batch); more_keys() says whether it
    // stopped there.
    std::vector<std::uint16_t> read_keys();
    bool more_keys() const { return more_keys_; }

    // SIGTSTP: the terminal given back, the process stopped (by the
    // disposition signals held before); on return the screen is taken again
    // and drawn in full.
    void suspend(SignalPipe& signals);
    // SIGCONT from elsewhere: the terminal may have been changed meanwhile.
    void resumed();
    // SIGWINCH: the terminal's new size.
    void resized();
    // The terminal's bell (a visual flash where the user asked the terminal for one).
    void bell();

    // Whether the terminal keeps the shell's screen apart from ours, so that
    // what we leave behind must be written out again after stop.
    bool has_alternate_screen() const { return alternate_screen_; }

private:
    struct Overlay {
        int col, row;
        TermCell cell;
        bool operator==(const Overlay&) const = default;
    };

    void take_terminal();
    bool too_small() const;
    void show_size_message();
    void put(int col, int row, char32_t ch, std::uint8_t fg, std::uint8_t bg);
    void write_overlays();
    void set_cursor(bool visible);
    void show_gloss(const machine::Machine& m);

    ViewOptions options_;
    bool started_ = false;
    bool colour_ = false;
    bool alternate_screen_ = false;
    bool cursor_shaped_ = false;  // the block cursor was asked for
    std::string save_cursor_, restore_cursor_, cursor_address_, set_fg_, set_bg_;
    KeyDecoder decoder_;
    bool more_keys_ = false;  // the last read stopped at a batch

    // What the terminal shows, when it shows the machine.
    CellView shown_;
    bool shown_valid_ = false;
    std::vector<Overlay> overlays_;
    std::uint64_t text_generation_ = 0;
    std::uint64_t graphics_generation_ = 0;
    bool graphics_open_ = false;
    int cursor_state_ = -1;  // -1 unknown, 0 hidden, 1 shown
    bool message_shown_ = false;
    bool message_stale_ = false;

    bool gloss_shown_;
    gloss::GlossFollower gloss_;
    bool gloss_valid_ = false;  // the rows below the screen show gloss_
};

}  // namespace host::terminal
