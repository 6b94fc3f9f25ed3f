#include "curses_screen.h"

#include <curses.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "host/core/failure.h"
#include "host/core/output.h"
#include "host/core/printable.h"
#include "machine/sjis.h"
#include "signals.h"

namespace host::terminal {

namespace {

constexpr int rows = CellView::rows;
constexpr int cols = CellView::cols;

// A terminfo string without its padding ("$<5>"); empty when the terminal has none.
}  // namespace

bool has_string_capability(const char* s) { return s != nullptr && reinterpret_cast<std::intptr_t>(s) != -1; }

namespace {

std::string capability(const char* name) {
    const char* s = tigetstr(name);
    if (!has_string_capability(s)) return {};
    std::string out;
    for (const char* p = s; *p; ++p) {
        if (p[0] == '$' && p[1] == '<') {
            while (*p && *p != '>') ++p;
            if (!*p) break;
            continue;
        }
        out += *p;
    }
    return out;
}

std::string with_params(const std::string& cap, int a, int b = 0) {
    if (cap.empty()) return {};
    const char* s = tiparm(cap.c_str(), a, b);
    return s ? s : "";
}

// After what curses holds, whole also when a signal interrupts the write;
// what a terminal that has gone cannot take is left unsaid.
void write_out(const std::string& s) {
    std::string ignored;
    host::write_stdout(s, ignored);
}

// DECSCUSR: a steady block, and the terminal's own shape.
constexpr const char* block_cursor = "\033[2 q";
constexpr const char* default_cursor = "\033[0 q";

// Colour pairs: 1-8 a colour on black, 9-16 black on a colour.
short pair_for(std::uint8_t fg, std::uint8_t bg) { return static_cast<short>(bg == ansi::black ? 1 + fg : 9 + bg); }

}  // namespace

void CursesScreen::start() {
    if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO))
        throw Failure{"the terminal host needs a terminal on standard input and output"};
    const char* term = std::getenv("TERM");
    if (newterm(nullptr, stdout, stdin) == nullptr)
        throw Failure{"cannot use this terminal (TERM=" + printable(term ? term : "", 80) + "); try " +
                      std::string(usual_term)};
    started_ = true;
    if (capability("cup").empty()) {
        stop();
        throw Failure{"this terminal (TERM=" + printable(term ? term : "", 80) + ") cannot place the cursor; try " +
                      std::string(usual_term)};
    }
    cbreak();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    nodelay(stdscr, TRUE);
    set_escdelay(25);

    if (has_colors() && start_color() == OK && COLORS >= 8 && COLOR_PAIRS >= 17) {
        colour_ = true;
        for (short c = 0; c < 8; ++c) {
            init_pair(static_cast<short>(1 + c), c, COLOR_BLACK);
            init_pair(static_cast<short>(9 + c), COLOR_BLACK, c);
        }
    }
    alternate_screen_ = !capability("smcup").empty();
    save_cursor_ = capability("sc");
    restore_cursor_ = capability("rc");
    cursor_address_ = capability("cup");
    set_fg_ = capability(colour_ ? "setaf" : "sgr0");
    set_bg_ = capability(colour_ ? "setab" : "rev");

    // Keypad keys in application mode, where the terminal's description
    // does not name them.
    int next_code = KEY_MAX + 1;
    for (const KeypadSequence& k : keypad_sequences()) {
        const int code = key_defined(k.sequence);
        if (code > 0) {
            decoder_.add_code(code, k.key);
        } else if (code == 0 && define_key(k.sequence, next_code) == OK) {
            decoder_.add_code(next_code++, k.key);
        }
    }
    take_terminal();
}

void CursesScreen::take_terminal() {
    shown_valid_ = false;
    gloss_valid_ = false;
    message_stale_ = true;
    cursor_state_ = -1;
    clearok(curscr, TRUE);
}

void CursesScreen::stop() {
    if (!started_) return;
    const TtouBlocked from_background;
    keypad(stdscr, FALSE);
    curs_set(1);
    endwin();
    if (cursor_shaped_) write_out(default_cursor);
    delscreen(set_term(nullptr));
    started_ = false;
}

void CursesScreen::suspend(SignalPipe& signals) {
    if (!started_) return;
    {
        const TtouBlocked from_background;
        keypad(stdscr, FALSE);
        curs_set(1);
        endwin();
        if (cursor_shaped_) write_out(default_cursor);
    }
    signals.restore(SIGTSTP);
    std::raise(SIGTSTP);
    // continued
    signals.catch_again(SIGTSTP);
    keypad(stdscr, TRUE);
    take_terminal();
}

void CursesScreen::resumed() {
    if (!started_) return;
    if (!isendwin()) {
        // stopped from outside: the shell may have set its own modes meanwhile
        reset_prog_mode();
        keypad(stdscr, FALSE);
        keypad(stdscr, TRUE);
    }
    take_terminal();
}

void CursesScreen::bell() {
    if (started_) ::beep();
}

void CursesScreen::resized() {
    if (!started_) return;
    struct winsize ws {};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0)
        resizeterm(ws.ws_row, ws.ws_col);
    take_terminal();
}

// 24 rows will do: row 25 holds no text while the program runs.
bool CursesScreen::too_small() const { return LINES < rows - 1 || COLS < cols; }

void CursesScreen::show_size_message() {
    const std::string message = "himando needs a terminal of 80x24 or more; this one is " + std::to_string(COLS) + "x" +
                                std::to_string(LINES) + ".";
    werase(stdscr);
    mvwaddnstr(stdscr, 0, 0, message.c_str(), COLS);
    set_cursor(false);
    wnoutrefresh(stdscr);
    doupdate();
    message_shown_ = true;
    message_stale_ = false;
    shown_valid_ = false;
    overlays_.clear();
}

void CursesScreen::put(int col, int row, char32_t ch, std::uint8_t fg, std::uint8_t bg) {
    const wchar_t text[2] = {static_cast<wchar_t>(ch), 0};
    cchar_t cc;
    if (colour_)
        setcchar(&cc, text, A_NORMAL, pair_for(fg, bg), nullptr);
    else
        setcchar(&cc, text, bg == ansi::black ? A_NORMAL : A_REVERSE, 0, nullptr);
    mvwadd_wch(stdscr, row - 1, col - 1, &cc);
}

void CursesScreen::set_cursor(bool visible) {
    const int state = visible ? 1 : 0;
    if (state == cursor_state_) return;
    curs_set(state);
    cursor_state_ = state;
}

void CursesScreen::show(const machine::Machine& m, Clock::time_point /*now*/) {
    if (!started_) return;
    if (too_small()) {
        if (!message_shown_ || message_stale_) show_size_message();
        return;
    }
    const bool changed = !shown_valid_ || m.text.generation() != text_generation_ ||
                         m.graphics.generation() != graphics_generation_ || m.graphics.is_open() != graphics_open_;
    if (!changed) return;
    if (message_shown_) {
        werase(stdscr);
        message_shown_ = false;
    }
    const int cursor_was = cursor_state_;
    const int shown_rows = std::min(LINES, rows);
    options_.fold_row_25 = shown_rows < rows;
    CellView view;
    compose(m, options_, view);

    std::vector<Overlay> overlays;
    for (int r = 1; r <= shown_rows; ++r) {
        for (int c = 1; c <= cols; ++c) {
            const TermCell& t = view.at(c, r);
            if (t.place == Place::placed) overlays.push_back({c, r, t});
            if (shown_valid_ && t == shown_.at(c, r) && t.place != Place::placed) continue;
            switch (t.place) {
            case Place::single:
            case Place::wide: put(c, r, t.ch, t.fg, t.bg); break;
            case Place::placed:
                put(c, r, U' ', t.fg, t.bg);
                put(c + 1, r, U' ', t.fg, t.bg);
                break;
            case Place::second: break;
            }
        }
    }
    // A character put by hand that has gone: curses thinks its cells blank
    // already, so those rows are drawn again in full.
    for (const Overlay& o : overlays_) {
        bool kept = false;
        for (const Overlay& n : overlays) kept = kept || n == o;
        if (!kept) wredrawln(stdscr, o.row - 1, 1);
    }

    show_gloss(m);
    const bool visible = m.text.cursor_visible();
    wmove(stdscr, std::clamp(m.text.cursor_row(), 1, shown_rows) - 1, std::clamp(m.text.cursor_col(), 1, cols) - 1);
    set_cursor(visible);
    wnoutrefresh(stdscr);
    doupdate();

    overlays_ = std::move(overlays);
    write_overlays();
    if (visible && cursor_was != 1) {
        write_out(block_cursor);
        cursor_shaped_ = true;
    }

    shown_ = view;
    shown_valid_ = true;
    text_generation_ = m.text.generation();
    graphics_generation_ = m.graphics.generation();
    graphics_open_ = m.graphics.is_open();
}

// The gloss in the rows below the screen, in the terminal's own colours,
// as many of its lines as there are rows; the rest of those rows blank.
void CursesScreen::show_gloss(const machine::Machine& m) {
    if (!gloss_shown_ || LINES <= rows) return;
    if (!gloss_.follow(m) && gloss_valid_) return;
    const std::vector<std::string>& lines = gloss_.gloss().lines;
    for (int r = rows; r < LINES; ++r) {
        const std::size_t i = static_cast<std::size_t>(r - rows);
        wmove(stdscr, r, 0);
        if (i < lines.size()) waddnstr(stdscr, lines[i].c_str(), COLS);
        wclrtoeol(stdscr);
    }
    gloss_valid_ = true;
}

// Curses has drawn blanks where these go; each is put at its column with the
// cursor saved and restored around it, so curses' idea of the cursor and the
// colours stays true. Curses may also have written over one while moving the
// cursor, so all of them are put again after every update.
void CursesScreen::write_overlays() {
    if (overlays_.empty() || save_cursor_.empty() || restore_cursor_.empty() || cursor_address_.empty()) return;
    std::string out = save_cursor_;
    for (const Overlay& o : overlays_) {
        out += with_params(cursor_address_, o.row - 1, o.col - 1);
        if (colour_) {
            out += with_params(set_fg_, o.cell.fg);
            out += with_params(set_bg_, o.cell.bg);
        } else {
            out += set_fg_;
            if (o.cell.bg != ansi::black) out += set_bg_;
        }
        out += machine::utf8_encode(o.cell.ch);
    }
    out += restore_cursor_;
    write_out(out);
}

std::vector<std::uint16_t> CursesScreen::read_keys() {
    more_keys_ = false;
    if (!started_) return {};
    KeyDecoder::Drained got = decoder_.drain([](wint_t& wc) { return wget_wch(stdscr, &wc); });
    more_keys_ = got.more;
    if (got.resized) take_terminal();
    return std::move(got.keys);
}

}  // namespace host::terminal
