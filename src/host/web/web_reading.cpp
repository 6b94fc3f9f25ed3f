/*
 * Gives the page the gloss and the text rows that differ from what it last got; the text plane's
 * generation spares unchanged screens the comparison row by row.
 */
#include "web_reading.h"

#include "machine/sjis.h"
#include "page.h"

namespace host::web {

void PageReading::show(const machine::Machine& m) {
    if (gloss_.follow(m)) {
        std::string lines;
        for (const std::string& line : gloss_.gloss().lines) lines += line + '\n';
        page::gloss(lines);
    }
    // Unset before the first call, so that call always compares the rows.
    if (text_generation_ == m.text.generation()) return;
    text_generation_ = m.text.generation();
    for (int row = 1; row <= machine::TextPlane::rows; ++row) {
        std::string text = machine::row_to_utf8(m.text, row);
        // A reader gains nothing from the blanks that pad a row to 80 cells.
        text.erase(text.find_last_not_of(' ') + 1);
        // These start empty, so a row blank from the outset is not sent.
        std::string& shown = rows_[static_cast<std::size_t>(row - 1)];
        if (text == shown) continue;
        shown = std::move(text);
        page::text_row(row, shown);
    }
}

}  // namespace host::web
