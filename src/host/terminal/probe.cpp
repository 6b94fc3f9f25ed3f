/*
 * Asks the terminal what it can show, sorts its replies from keys typed meanwhile, and picks a
 * painter from the result. The query goes out in one string, and the bytes that come back run
 * through a small state machine that gathers one escape sequence at a time, even when it is split
 * between reads. Finished sequences either fill in the replies or join the typed text. The choice
 * then works on those replies and the facts about the terminal alone, without further input or
 * output.
 */
#include "probe.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>

namespace host::terminal {

const std::string_view kitty_query = "\033_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\033\\";
const std::string_view probe_query =
    "\033[?1;1;0S"  // sixel colour registers
    "\033[?2;1;0S"  // the largest sixel image
    "\033[14t"      // the window's pixels
    "\033[16t"      // a cell's pixels
    "\033[c";       // DA1, which every terminal answers

namespace {

constexpr char esc = '\033';
// A reply longer than this is no reply (a paste beginning with Esc, say).
constexpr std::size_t longest_reply = 4096;

// Splits at semicolons; a field that is empty or no number counts as -1, so the later ones keep
// their places: "1;;3" gives 1, -1, 3. Even an empty string gives one entry, which take_sequence
// relies on when it skips the first.
std::vector<int> numbers(std::string_view s) {
    std::vector<int> out;
    while (true) {
        int v = 0;
        const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        out.push_back(ec == std::errc{} ? v : -1);
        const std::size_t used = static_cast<std::size_t>(end - s.data());
        if (used >= s.size() || s[used] != ';') break;
        s.remove_prefix(used + 1);
    }
    return out;
}

}  // namespace

bool Replies::has_attribute(int a) const {
    return std::find(attribute_list.begin(), attribute_list.end(), a) != attribute_list.end();
}

// Takes a finished sequence of at least three bytes, as feed ensures: Esc, the kind, and an end.
void ReplyReader::take_sequence(std::string_view seq) {
    if (seq[1] == '_') {
        // kitty's reply: ESC _ G i=31;OK ESC backslash (or an error)
        if (seq.size() > 2 && seq[2] == 'G' && seq.find(";OK") != std::string_view::npos) replies_.kitty = true;
        return;
    }
    const char final = seq.back();
    const std::string_view body = seq.substr(2, seq.size() - 3);
    const bool private_marker = !body.empty() && body[0] == '?';
    const std::vector<int> n = numbers(private_marker ? body.substr(1) : body);
    if (private_marker && final == 'c') {
        replies_.attributes = true;
        // The first number is the terminal's class and no attribute, so it is dropped: "?62;4"
        // leaves just 4.
        replies_.attribute_list.assign(n.begin() + 1, n.end());
        return;
    }
    if (private_marker && final == 'S') {
        // The second number is the status, 0 for success: "?1;0;256" sets 256 registers, while
        // "?1;3;0" changes nothing.
        if (n.size() < 3 || n[1] != 0) return;  // not supported, or an error
        if (n[0] == 1) replies_.colour_registers = n[2];
        if (n[0] == 2 && n.size() >= 4) replies_.largest_sixel = {n[2], n[3]};
        return;
    }
    if (!private_marker && final == 't' && n.size() == 3 && (n[0] == 4 || n[0] == 6)) {
        // "4;600;800" is a window 800 wide and 600 high.
        const PixelSize size{n[2], n[1]};  // height first
        (n[0] == 4 ? replies_.window : replies_.cell) = size;
        return;
    }
    typed_ += seq;  // an arrow key, say
}

// pending_ lives on between calls, so a reply may arrive in pieces. The second byte decides: after
// anything but [ or _ both bytes are keys, such as Alt with a letter.
void ReplyReader::feed(std::string_view bytes) {
    for (const char b : bytes) {
        if (pending_.empty()) {
            if (b == esc)
                pending_ += b;
            else
                typed_ += b;
            continue;
        }
        pending_ += b;
        if (pending_.size() == 2) {
            if (b != '[' && b != '_') {
                typed_ += pending_;
                pending_.clear();
            }
            continue;
        }
        // A sequence begun with [ ends at its first byte from 0x40 to 0x7E; one begun with _ ends
        // at BEL or at Esc and a backslash.
        const bool ended = pending_[1] == '[' ? (b >= 0x40 && b <= 0x7E)
                                              : (b == '\a' || (b == '\\' && pending_[pending_.size() - 2] == esc));
        if (ended) {
            take_sequence(pending_);
            pending_.clear();
        } else if (pending_.size() > longest_reply) {
            typed_ += pending_;
            pending_.clear();
        }
    }
}

// Without this a lone Esc pressed during the wait would be lost.
void ReplyReader::finish() {
    typed_ += pending_;
    pending_.clear();
}

// A null TERM counts as empty and does not stop the query.
bool kitty_query_safe(const char* term, bool multiplexer) {
    return !multiplexer && !std::string_view(term ? term : "").starts_with("linux");
}

ReplyReader probe_terminal(int in_fd, int out_fd, std::chrono::milliseconds bound, bool ask_kitty) {
    using Clock = std::chrono::steady_clock;
    ReplyReader reader;
    const std::string query = (ask_kitty ? std::string(kitty_query) : std::string()) + std::string(probe_query);
    std::string_view left = query;
    while (!left.empty()) {
        const ssize_t n = ::write(out_fd, left.data(), left.size());
        if (n < 0 && errno == EINTR) continue;
        // With the query not fully written no reply can be counted on, so the empty reader is
        // returned at once.
        if (n <= 0) return reader;
        left.remove_prefix(static_cast<std::size_t>(n));
    }
    const auto deadline = Clock::now() + bound;
    while (!reader.complete()) {
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (wait <= 0) break;
        pollfd fd{in_fd, POLLIN, 0};
        // The remaining time was cut to whole milliseconds; the one added keeps poll from waking
        // just before the deadline.
        const int ready = ::poll(&fd, 1, static_cast<int>(wait) + 1);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0 || !(fd.revents & POLLIN)) break;
        char buf[512];
        const ssize_t got = ::read(in_fd, buf, sizeof buf);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        // The whole buffer is fed even if DA1's reply ends early in it, so keys behind it are kept
        // as typed.
        reader.feed({buf, static_cast<std::size_t>(got)});
    }
    reader.finish();
    return reader;
}

// A variable that is set but empty counts as not set.
bool inside_multiplexer(const char* term, const char* tmux, const char* sty) {
    const std::string_view t = term ? term : "";
    return (tmux && *tmux) || (sty && *sty) || t.starts_with("screen") || t.starts_with("tmux");
}

bool probe_wanted(TtyGraphics asked) { return asked != TtyGraphics::braille && asked != TtyGraphics::none; }

// The division rounds down: 805 pixels over 80 columns give 10. Fewer pixels than cells give 0,
// which known() then rejects.
PixelSize cell_pixels(const Replies& r, const TerminalFacts& facts) {
    if (r.cell.known()) return r.cell;
    const PixelSize window = r.window.known() ? r.window : facts.pixels;
    if (!window.known() || facts.cols <= 0 || facts.rows <= 0) return {};
    return {window.width / facts.cols, window.height / facts.rows};
}

namespace {

const char* name_of(PainterKind k) {
    switch (k) {
    case PainterKind::sixel: return "sixel";
    case PainterKind::kitty: return "kitty's graphics";
    case PainterKind::cells: break;
    }
    return "neither sixel nor kitty's graphics";
}

// Kitty's graphics win where both are offered. Attribute 4 stands for sixel; a register count that
// was not given (0) is accepted, but a stated one under 16 is not.
PainterKind detected(const Replies& r, bool multiplexer) {
    if (r.kitty && !multiplexer) return PainterKind::kitty;
    // a multiplexer that shows sixel says so itself (tmux built with it)
    if (r.has_attribute(4) && (r.colour_registers == 0 || r.colour_registers >= 16)) return PainterKind::sixel;
    return PainterKind::cells;
}

}  // namespace

// A protocol asked for by name is used even if the terminal did not report it, with a note saying
// so. Any pixel painter still needs a cell size: without one the choice falls back to cells, and
// that note replaces the earlier one.
PainterChoice choose_painter(TtyGraphics asked, const Replies& r, const TerminalFacts& facts) {
    PainterChoice c;
    if (!probe_wanted(asked)) {
        // Braille and none both mean cells and differ only in this flag.
        c.graphics = asked != TtyGraphics::none;
        return c;
    }
    const PainterKind found = detected(r, facts.multiplexer);
    c.kind = found;
    if (asked == TtyGraphics::sixel || asked == TtyGraphics::kitty) {
        c.kind = asked == TtyGraphics::sixel ? PainterKind::sixel : PainterKind::kitty;
        if (c.kind != found)
            c.note = std::string("--tty-graphics ") + (asked == TtyGraphics::sixel ? "sixel" : "kitty") +
                     ": this terminal says it shows " + name_of(found) + (r.attributes ? "" : " (it did not answer)") +
                     "; drawing " + name_of(c.kind) + " as asked";
    }
    if (c.kind == PainterKind::cells) return c;
    c.cell = cell_pixels(r, facts);
    c.colour_registers = r.colour_registers;
    c.largest_sixel = r.largest_sixel;
    if (!c.cell.known()) {
        c.note = std::string("the terminal shows ") + name_of(c.kind) +
                 " but did not say its size in pixels (xterm: allowWindowOps); showing cells";
        c.kind = PainterKind::cells;
    }
    return c;
}

}  // namespace host::terminal
