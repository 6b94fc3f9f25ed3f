// What the window notes of each picture it sends, for the tests and the
// benchmarks, when they ask in its environment; nothing when they do not.
//   HIMANDO_PRESENT_LOG=FILE  a line for each picture appended to FILE:
//                             "MICROSECONDS whole|cells RECTANGLES [flash]",
//                             the time since the epoch
//   HIMANDO_FRAME_DIR=DIR     each picture as DIR/NNNNNN.png (from 000001):
//                             the 640 x 400 screen as sent, with the cursor
//                             where it is lit, so that a test can see a
//                             screen that stands too short a time to be
//                             caught on a screenshot (the farewell box)
#pragma once

#include <cstddef>
#include <fstream>
#include <string>

#include "render/frame.h"

namespace host::window {

class PresentRecord {
public:
    // Reads the environment.
    PresentRecord();

    // A picture went to the window: shown, drawn whole or as changed
    // rectangles, in the flash colour or not.
    void presented(const render::Frame& shown, bool whole, std::size_t rectangles, bool flashing) {
        if (log_.is_open()) log(whole, rectangles, flashing);
        if (!frame_dir_.empty()) write_frame(shown);
    }

private:
    void log(bool whole, std::size_t rectangles, bool flashing);
    void write_frame(const render::Frame& shown);

    std::ofstream log_;
    std::string frame_dir_;  // empty: no frames
    unsigned frames_ = 0;
};

}  // namespace host::window
