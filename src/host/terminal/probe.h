// What the terminal can show, asked once at the start: kitty's graphics
// query, the sixel colour registers and largest image (XTSMGRAPHICS), the
// window's and a cell's size in pixels, and the primary device attributes
// last. Every terminal answers those, so their reply ends the wait: one
// round trip to the terminal, never longer than the bound.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/options.h"

namespace host::terminal {

// The bytes sent: kitty's query (an image of one pixel, given directly,
// which a terminal without kitty's graphics ignores as an unknown string),
// XTSMGRAPHICS for the colour registers and the image size, the window's
// size in pixels (CSI 14 t), a cell's (CSI 16 t), and DA1. Kitty's query is
// left out where that string means something else: tmux and screen take it
// for a title, the Linux console shows it.
extern const std::string_view kitty_query;
extern const std::string_view probe_query;
bool kitty_query_safe(const char* term, bool multiplexer);

struct PixelSize {
    int width = 0, height = 0;
    bool known() const { return width > 0 && height > 0; }
    bool operator==(const PixelSize&) const = default;
};

// What the terminal said.
struct Replies {
    bool kitty = false;       // kitty's graphics query answered OK
    bool attributes = false;  // DA1 came
    std::vector<int> attribute_list;
    int colour_registers = 0;  // 0: not said
    PixelSize largest_sixel;   // XTSMGRAPHICS's geometry
    PixelSize window;          // CSI 14 t
    PixelSize cell;            // CSI 16 t

    bool has_attribute(int a) const;
};

// Reads the replies out of what the terminal sends; what is no reply (keys
// typed meanwhile) is kept apart, in order.
class ReplyReader {
public:
    void feed(std::string_view bytes);
    // The end of the wait: a sequence left unfinished counts as typed.
    void finish();
    const Replies& replies() const { return replies_; }
    bool complete() const { return replies_.attributes; }
    const std::string& typed() const { return typed_; }

private:
    void take_sequence(std::string_view seq);
    Replies replies_;
    std::string pending_;  // a sequence begun, not ended
    std::string typed_;
};

// Sends the query on out_fd and reads the replies from in_fd until DA1's
// reply or until bound has passed.
ReplyReader probe_terminal(int in_fd, int out_fd, std::chrono::milliseconds bound, bool ask_kitty);

// Which painter draws the screen, and why not another.
enum class PainterKind { cells, sixel, kitty };
struct PainterChoice {
    PainterKind kind = PainterKind::cells;
    bool graphics = true;  // cells: the graphics plane as braille
    PixelSize cell;        // a terminal cell's pixels, for the pixel painters
    int colour_registers = 0;
    PixelSize largest_sixel;
    std::string note;  // one line for standard error, or empty
};

// The terminal as the start finds it: the environment's hints and the
// kernel's idea of its size.
struct TerminalFacts {
    bool multiplexer = false;  // tmux or screen
    int cols = 0, rows = 0;
    PixelSize pixels;  // TIOCGWINSZ's, 0 where the terminal gives none
};
bool inside_multiplexer(const char* term, const char* tmux, const char* sty);

// Whether the start asks the terminal at all: not for cells insisted on.
bool probe_wanted(TtyGraphics asked);

PainterChoice choose_painter(TtyGraphics asked, const Replies& r, const TerminalFacts& facts);

// A terminal cell's size in pixels from what is known: the reply to
// CSI 16 t, else the window's pixels over its cells.
PixelSize cell_pixels(const Replies& r, const TerminalFacts& facts);

}  // namespace host::terminal
