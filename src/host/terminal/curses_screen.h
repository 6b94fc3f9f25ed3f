// The terminal session through ncursesw: the terminal taken over (its
// modes, the alternate screen, the keypad), its size, its keys read into
// PC-98 keys, and the terminal given back as it was found. What is drawn on
// it is a painter's (painter.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "probe.h"
#include "term_keys.h"

namespace host::terminal {

class SignalPipe;

// Whether what tigetstr gave is a string capability the terminal has: not
// null (absent), not (char*) -1 (no string capability by that name).
bool has_string_capability(const char* s);
// A terminfo string without its padding ("$<5>"); empty when the terminal has none.
std::string capability(const char* name);
// A capability with its parameters filled in.
std::string with_params(const std::string& cap, int a, int b = 0);

// Writes bytes to standard output after what curses has buffered.
void write_out(const std::string& s);

class CursesScreen {
public:
    CursesScreen() = default;
    ~CursesScreen() { stop(); }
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
    // screen left, the title as it was. Does nothing when not started.
    void stop();
    bool started() const { return started_; }

    // Asks the terminal what it can show (probe.h), within bound; keys
    // typed meanwhile stay keys, and replies that come after the bound are
    // no keys.
    Replies probe(std::chrono::milliseconds bound, bool ask_kitty);

    // The keys that have come, as PC-98 keys: at most a batch of what the
    // terminal gave (KeyDecoder::read_batch); more_keys() says whether it
    // stopped there.
    std::vector<std::uint16_t> read_keys();
    bool more_keys() const { return more_keys_; }

    // SIGTSTP: the terminal given back, the process stopped (by the
    // disposition signals held before); on return the screen is taken again.
    void suspend(SignalPipe& signals);
    // SIGCONT from elsewhere: the terminal may have been changed meanwhile.
    void resumed();
    // SIGWINCH: the terminal's new size.
    void resized();
    // The terminal's bell (a visual flash where the user asked the terminal for one).
    void bell();
    // Whether the screen was taken again (or resized) since the last call:
    // then everything is drawn again.
    bool take_redraw();

    int cols() const;
    int rows() const;
    // The terminal's size in pixels where the kernel knows it (0 otherwise).
    PixelSize pixels() const;
    bool colour() const { return colour_; }
    // A steady block for the terminal's cursor; its own shape comes back at stop.
    void block_cursor();

    // The terminal's title: shown where it takes one (a status line or an
    // xterm-like title), the old one saved first and given back at stop.
    bool takes_title() const { return !title_start_.empty(); }
    void set_title(const std::string& text);

    // Whether the terminal keeps the shell's screen apart from ours, so that
    // what we leave behind must be written out again after stop.
    bool has_alternate_screen() const { return alternate_screen_; }
    // What gives the terminal back, written straight to it: for a crash,
    // when curses can no longer be called.
    std::string leave_sequence() const;

    // Cursor movements straight to the terminal, for what curses does not
    // draw itself: saved and restored around it, so curses' idea stays true.
    struct Moves {
        std::string save, restore, address, set_fg, set_bg;
        bool usable() const { return !save.empty() && !restore.empty() && !address.empty(); }
    };
    const Moves& moves() const { return moves_; }

private:
    void take_terminal();

    bool started_ = false;
    bool colour_ = false;
    bool alternate_screen_ = false;
    bool redraw_ = true;
    bool cursor_shaped_ = false;  // the block cursor was asked for
    Moves moves_;
    std::string title_start_, title_end_;
    bool title_set_ = false;
    KeyDecoder decoder_;
    bool more_keys_ = false;  // the last read stopped at a batch
};

}  // namespace host::terminal
