/*
 * Reads a text row cell by cell into Unicode characters that remember their column and width, then
 * joins them as UTF-8.
 */
#include "sjis.h"

namespace machine {

std::vector<RowChar> decode_row(const TextPlane& text, int row) {
    std::vector<RowChar> chars;
    chars.reserve(TextPlane::cols);
    for (int c = 1; c <= TextPlane::cols; ++c) {
        const CellChar ch = text.character_at(c, row);
        switch (ch.part) {
        case CellChar::Part::left:
            chars.push_back({c, 2, sjis_to_codepoint(ch.lead, ch.trail)});
            // Steps over the right half: a pair at column 5 is followed by column 7.
            ++c;
            break;
        case CellChar::Part::single: chars.push_back({c, 1, sjis_to_codepoint(ch.lead)}); break;
        // A lone half still fills one cell, keeping later columns in place.
        case CellChar::Part::right:
        case CellChar::Part::broken: chars.push_back({c, 1, U' '}); break;
        }
    }
    return chars;
}

std::string row_to_utf8(const TextPlane& text, int row) {
    std::string s;
    for (const RowChar& ch : decode_row(text, row)) s += utf8_encode(ch.cp);
    return s;
}

}  // namespace machine
