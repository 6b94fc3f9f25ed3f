/*
 * Runs the ncurses session on standard input and output: start sets the modes, colours, title
 * strings and extra key sequences, and stop hands the terminal back. The capability strings come
 * from the terminfo entry that newterm loads, so they can be asked for only while a session is up.
 * Whatever may have disturbed the screen goes through take_terminal, which raises a flag that
 * take_redraw hands out once. The title and the cursor's shape are sent past curses through
 * write_out, and flags record which of them stop has to undo.
 */
#include "curses_screen.h"

#include <curses.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "host/core/failure.h"
#include "host/core/output.h"
#include "host/core/printable.h"
#include "signals.h"

namespace host::terminal {

bool has_string_capability(const char* s) { return s != nullptr && reinterpret_cast<std::intptr_t>(s) != -1; }

std::string capability(const char* name) {
    const char* s = tigetstr(name);
    if (!has_string_capability(s)) return {};
    std::string out;
    // Copies all but the padding: "\033[H$<50>" gives "\033[H". The inner loop stops on the '>'
    // and the outer ++p steps over it.
    for (const char* p = s; *p; ++p) {
        if (p[0] == '$' && p[1] == '<') {
            while (*p && *p != '>') ++p;
            // An unclosed "$<" has brought p to the terminator; going on would step past the end
            // of the string.
            if (!*p) break;
            continue;
        }
        out += *p;
    }
    return out;
}

std::string with_params(const std::string& cap, int a, int b) {
    if (cap.empty()) return {};
    // tiparm's result lies in a buffer curses uses again, hence the copy into a string.
    const char* s = tiparm(cap.c_str(), a, b);
    return s ? s : "";
}

// After what curses holds, whole also when a signal interrupts the write;
// what a terminal that has gone cannot take is left unsaid.
void write_out(const std::string& s) {
    std::string ignored;
    host::write_stdout(s, ignored);
}

namespace {

// DECSCUSR: a steady block, and the terminal's own shape.
constexpr const char* block_cursor_shape = "\033[2 q";
constexpr const char* default_cursor = "\033[0 q";
// The title saved on xterm's stack of titles, and taken back.
constexpr const char* push_title = "\033[22;2t";
constexpr const char* pop_title = "\033[23;2t";

}  // namespace

void CursesScreen::start() {
    if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO))
        throw Failure{"the terminal host needs a terminal on standard input and output"};
    const char* term = std::getenv("TERM");
    if (newterm(nullptr, stdout, stdin) == nullptr)
        throw Failure{"cannot use this terminal (TERM=" + printable(term ? term : "", 80) + "); try " +
                      std::string(usual_term)};
    // Set before the check below, because stop returns at once while this is false and would leave
    // the terminal in curses' hands.
    started_ = true;
    if (capability("cup").empty()) {
        stop();
        throw Failure{"this terminal (TERM=" + printable(term ? term : "", 80) + ") cannot place the cursor; try " +
                      std::string(usual_term)};
    }
    cbreak();
    noecho();
    // Return then arrives as a carriage return, not turned into a newline.
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    // Reading never waits: with no key there, wget_wch returns ERR at once, which lets read_keys
    // drain what has come.
    nodelay(stdscr, TRUE);
    // An ESC that nothing follows counts as the Escape key after 25 ms.
    set_escdelay(25);

    // Pairs 1-8 are colour c on black and 9-16 black on colour c, so red (1) is pair 2 and,
    // reversed, pair 10. With pair 0, which curses keeps, that makes the 17 asked for.
    if (has_colors() && start_color() == OK && COLORS >= 8 && COLOR_PAIRS >= 17) {
        colour_ = true;
        for (short c = 0; c < 8; ++c) {
            init_pair(static_cast<short>(1 + c), c, COLOR_BLACK);
            init_pair(static_cast<short>(9 + c), COLOR_BLACK, c);
        }
    }
    alternate_screen_ = !capability("smcup").empty();
    // Without colour the two colour slots hold "attributes off" and "reverse" instead, so a
    // reversed cell can still be told apart.
    moves_ = {capability("sc"), capability("rc"), capability("cup"), capability(colour_ ? "setaf" : "sgr0"),
              capability(colour_ ? "setab" : "rev")};
    title_start_ = capability("tsl");
    title_end_ = capability("fsl");
    if (title_start_.empty()) title_start_ = capability("TS");
    if (title_start_.empty() && tigetflag("XT") > 0) title_start_ = "\033]2;";
    // A title start with no end of its own is closed by BEL, which ends an xterm title sequence.
    if (title_end_.empty() && !title_start_.empty()) title_end_ = "\a";

    // Keypad keys in application mode, where the terminal's description
    // does not name them.
    int next_code = KEY_MAX + 1;
    for (const KeypadSequence& k : keypad_sequences()) {
        // Positive means curses already knows the sequence, and its code is mapped as it is. Zero
        // means it is free and gets a new code above KEY_MAX, clear of curses' own. A negative
        // result, a clash with another sequence, is passed over.
        const int code = key_defined(k.sequence);
        if (code > 0) {
            decoder_.add_code(code, k.key);
        } else if (code == 0 && define_key(k.sequence, next_code) == OK) {
            decoder_.add_code(next_code++, k.key);
        }
    }
    take_terminal();
}

Replies CursesScreen::probe(std::chrono::milliseconds bound, bool ask_kitty) {
    ReplyReader reader = probe_terminal(STDIN_FILENO, STDOUT_FILENO, bound, ask_kitty);
    if (!reader.complete()) decoder_.expect_late_replies();
    // Keys typed meanwhile go back for curses to read, the last first.
    const std::string& typed = reader.typed();
    // ungetch works as a stack: for "ab", b is pushed first and a last, so a is read first. The
    // cast keeps bytes above 0x7F from turning negative.
    for (auto it = typed.rbegin(); it != typed.rend(); ++it) ungetch(static_cast<unsigned char>(*it));
    return reader.replies();
}

void CursesScreen::take_terminal() {
    redraw_ = true;
    // The next refresh clears the terminal and sends everything, trusting nothing curses believes
    // is there.
    clearok(curscr, TRUE);
}

bool CursesScreen::take_redraw() {
    const bool r = redraw_;
    redraw_ = false;
    return r;
}

int CursesScreen::cols() const { return COLS; }
int CursesScreen::rows() const { return LINES; }

PixelSize CursesScreen::pixels() const {
    struct winsize ws {};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0) return {};
    return {ws.ws_xpixel, ws.ws_ypixel};
}

void CursesScreen::block_cursor() {
    write_out(block_cursor_shape);
    cursor_shaped_ = true;
}

void CursesScreen::set_title(const std::string& text) {
    if (!takes_title()) return;
    std::string out;
    // Saved only before the first title, so the one pop in stop brings back the title found at the
    // start, not one of ours.
    if (!title_set_) out += push_title;
    out += title_start_ + printable(text, 200) + title_end_;
    write_out(out);
    title_set_ = true;
}

// Must be called while curses is up, since it looks up capabilities. The string can then be kept
// and written without curses.
std::string CursesScreen::leave_sequence() const {
    std::string out = capability("sgr0") + capability("cnorm") + capability("rmkx") + default_cursor;
    // The title may be set later (the gloss's first line): a terminal whose
    // stack of titles is empty takes nothing off it.
    if (takes_title()) out += pop_title;
    out += capability("rmcup");
    return out;
}

void CursesScreen::stop() {
    if (!started_) return;
    const TtouBlocked from_background;
    keypad(stdscr, FALSE);
    curs_set(1);
    endwin();
    if (cursor_shaped_) write_out(default_cursor);
    if (title_set_) write_out(pop_title);
    title_set_ = false;
    // set_term hands back the screen in use, which is then freed. With started_ false, a second
    // stop, such as the destructor's, does nothing.
    delscreen(set_term(nullptr));
    started_ = false;
}

void CursesScreen::suspend(SignalPipe& signals) {
    if (!started_) return;
    {
        // The block ends this guard before the process is stopped, so that it covers only the
        // giving back.
        const TtouBlocked from_background;
        keypad(stdscr, FALSE);
        curs_set(1);
        endwin();
        if (cursor_shaped_) write_out(default_cursor);
    }
    signals.restore(SIGTSTP);
    // Execution goes on from here once the process is continued. The handler is then put back, and
    // the next refresh brings curses back from endwin.
    std::raise(SIGTSTP);
    // continued
    signals.catch_again(SIGTSTP);
    keypad(stdscr, TRUE);
    take_terminal();
}

void CursesScreen::resumed() {
    if (!started_) return;
    // After an endwin the next refresh restores the program's modes by itself; only a stop that
    // curses did not see needs them set here.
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
    // A size of 0 x 0 means the kernel does not know it, and curses then keeps the size it has.
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0)
        resizeterm(ws.ws_row, ws.ws_col);
    take_terminal();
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
