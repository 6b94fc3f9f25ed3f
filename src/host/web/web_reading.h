// What the page says of the screen besides its picture: the gloss (what the
// Japanese screen says, in English) and the text plane as text, row by row,
// for the page's live region, which a screen reader reads. Each is handed to
// the page when it changes, and of the text only the rows that changed.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "gloss/gloss.h"
#include "machine/machine.h"

namespace host::web {

class PageReading {
public:
    void show(const machine::Machine& m);

private:
    gloss::GlossFollower gloss_;
    std::array<std::string, machine::TextPlane::rows> rows_;
    std::optional<std::uint64_t> text_generation_;
};

}  // namespace host::web
