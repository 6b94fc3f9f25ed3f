// The terminal's cell view (host/terminal/cell_view.h) at each snapshot of a
// replay script, for the terminal's tests to compare with what a pane shows:
//   himando_terminal_view_dump --replay SCRIPT --out DIR [the machine's options]
// writes DIR/NAME.view.json for each "snap NAME" (and DIR/final.view.json):
// {"graphics": ROWS, "no_graphics": ROWS, "rows_24": ROWS}, the view with the
// graphics as braille, without them, and as 24 rows show it (row 25's
// graphics folded into row 24). ROWS: 25 rows of 80 cells, each
// [character, foreground, background, place] (place: "single", "wide",
// "placed" or "second"), the colours ANSI numbers. Widths are the C.UTF-8
// locale's, as himando takes them in the tests' panes.
#include <clocale>
#include <fstream>
#include <iostream>
#include <string>

#include "host/terminal/cell_view.h"
#include "machine/sjis.h"
#include "snapshot_pump.h"

namespace {

using host::terminal::CellView;
using host::terminal::Place;
using host::terminal::TermCell;

const char* place_name(Place p) {
    switch (p) {
    case Place::single: return "single";
    case Place::wide: return "wide";
    case Place::placed: return "placed";
    case Place::second: break;
    }
    return "second";
}

std::string json_char(char32_t ch) {
    if (ch == U'"') return "\\\"";
    if (ch == U'\\') return "\\\\";
    return machine::utf8_encode(ch);
}

std::string rows_json(const machine::Machine& m, bool graphics, bool fold) {
    CellView view;
    host::terminal::compose(m, {graphics, host::terminal::locale_width, fold}, view);
    std::string out = "[";
    for (int row = 1; row <= CellView::rows; ++row) {
        out += row > 1 ? ",\n [" : "\n [";
        for (int col = 1; col <= CellView::cols; ++col) {
            const TermCell& t = view.at(col, row);
            if (col > 1) out += ",";
            out += "[\"" + json_char(t.ch) + "\"," + std::to_string(t.fg) + "," + std::to_string(t.bg) + ",\"" +
                   place_name(t.place) + "\"]";
        }
        out += "]";
    }
    return out + "]";
}

void write_view(const machine::Machine& m, const std::string& path) {
    std::ofstream out(path);
    out << "{\"graphics\": " << rows_json(m, true, false) << ",\n\"no_graphics\": " << rows_json(m, false, false)
        << ",\n\"rows_24\": " << rows_json(m, true, true) << "}\n";
    if (!out) std::cerr << "himando_terminal_view_dump: cannot write " << path << '\n';
}

}  // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "C.UTF-8");
    return test::dump_replay(
        argc, argv, "himando_terminal_view_dump",
        [](const machine::Machine& m, const std::string& path) { write_view(m, path + ".view.json"); });
}
