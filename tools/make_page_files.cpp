// Writes what the browser page takes from the C++ when it is built, so that
// each value and each first picture is the C++'s own:
//   make_page_files SHELL_IN SHELL_OUT CONSTANTS_JS TITLE_PNG
// CONSTANTS_JS: the constants the page's scripts (web/*.js) share with the
// C++, as one JavaScript object, PC98. SHELL_OUT: the page SHELL_IN
// (web/shell.html) with its @PC98_NAME@ placeholders filled from the same
// constants and @FIRST_GLOSS@ with the gloss of the program's first
// moment. TITLE_PNG: the program's first picture (the title box), as the
// replay draws it at 0 ms. The page shows both at once, before its
// scripts have run, until the program, once started, shows the same.
#include <charconv>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <iterator>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "gloss/gloss.h"
#include "host/audio/device_keeper.h"
#include "host/core/beep_flash.h"
#include "host/core/cursor_blink.h"
#include "host/core/file_out.h"
#include "host/core/run_program.h"
#include "host/core/sound_output.h"
#include "host/core/tone_synth.h"
#include "machine/key_pump.h"
#include "machine/text_plane.h"
#include "render/frame.h"
#include "render/geometry.h"
#include "render/png_file.h"

namespace {

using Ms = std::chrono::duration<double, std::milli>;
using Seconds = std::chrono::duration<double>;

// The shortest digits that read back as the same double, as JavaScript
// reads them.
std::string number(double value) {
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return {digits, end};
}

// Each constant, its name and its value as JavaScript writes it, with what
// it is.
struct Constant {
    const char* name;
    std::string value;
    const char* what;
};

std::vector<Constant> constants() {
    return {
        {"WIDTH", number(render::Frame::width), "the screen's pixels"},
        {"HEIGHT", number(render::Frame::height), ""},
        {"COLS", number(machine::TextPlane::cols), "its text cells"},
        {"ROWS", number(machine::TextPlane::rows), ""},
        {"CELL_W", number(render::cell_width), "a cell's pixels"},
        {"CELL_H", number(render::cell_height), ""},
        {"BLINK_MS", number(Ms(host::CursorBlink::half).count()), "the cursor is lit this long, then dark this long"},
        {"VOLUME", number(static_cast<double>(host::speaker_amplitude) / std::numeric_limits<std::int16_t>::max()),
         "the square wave's gain: the speaker's amplitude, of the most a sample holds"},
        {"LEAD_S", number(Seconds(host::tone_lead).count()), "how far ahead of the audio a tone from silence goes"},
        {"REST_S", number(Seconds(host::audio::DeviceKeeper::hold).count()), "the silence after which the audio rests"},
        {"FLASH_MS", number(Ms(host::beep_flash::length).count()), "the beep shown instead of heard: how long"},
        {"FLASH_GREY", number(host::beep_flash::grey), "and its grey"},
    };
}

std::string constants_js() {
    std::string js =
        "// Made by tools/make_page_files.cpp from the C++ when the page is built.\n"
        "const PC98 = Object.freeze({\n";
    for (const Constant& c : constants()) {
        js += "  ";
        js += c.name;
        js += ": " + c.value + ",";
        if (*c.what) js += std::string("  // ") + c.what;
        js += '\n';
    }
    return js + "});\n";
}

std::string html_text(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
        }
    }
    return out;
}

// Replaces every occurrence of what in text by with; false if there is none.
bool fill(std::string& text, const std::string& what, const std::string& with) {
    bool found = false;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) {
        text.replace(at, what.size(), with);
        found = true;
    }
    return found;
}

// The machine at the program's first moment: where its first delay starts,
// the title box drawn and its jingle about to play. The run stops there.
class FirstMoment final : public machine::KeyPump {
public:
    bool reached() const { return reached_; }
    const render::Frame& frame() const { return frame_; }
    const std::vector<std::string>& gloss() const { return gloss_; }

protected:
    void time_passes(machine::Machine& m, std::uint64_t /*until*/) override {
        render::compose(m, frame_);
        gloss_ = gloss::gloss_of(m).lines;
        reached_ = true;
        throw machine::HostStop{0};
    }

private:
    render::Frame frame_;
    std::vector<std::string> gloss_;
    bool reached_ = false;
};

bool written(const std::string& path, std::string_view bytes) {
    const std::error_code error = host::write_whole(path, bytes);
    if (error) std::cerr << "make_page_files: cannot write " << path << ": " << error.message() << '\n';
    return !error;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::cerr << "usage: make_page_files SHELL_IN SHELL_OUT CONSTANTS_JS TITLE_PNG\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::string shell((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in || shell.empty()) {
        std::cerr << "make_page_files: cannot read " << argv[1] << '\n';
        return 1;
    }

    machine::Machine m;
    FirstMoment first;
    host::run_program(m, first);
    if (!first.reached()) {
        std::cerr << "make_page_files: the program ended before its first delay\n";
        return 1;
    }

    std::string gloss;
    for (const std::string& line : first.gloss()) gloss += "<div>" + html_text(line) + "</div>";
    const bool has_gloss = fill(shell, "@FIRST_GLOSS@", gloss);
    for (const Constant& c : constants()) fill(shell, std::string("@PC98_") + c.name + "@", c.value);
    if (!has_gloss || shell.find("@PC98_") != std::string::npos) {
        std::cerr << "make_page_files: " << argv[1] << " has no @FIRST_GLOSS@, or a @PC98_...@ this does not know\n";
        return 1;
    }

    std::vector<std::uint8_t> png;
    std::string error;
    if (!render::encode_rgb_png(render::Frame::width, render::Frame::height, first.frame().rgb.data(), png, error)) {
        std::cerr << "make_page_files: " << error << '\n';
        return 1;
    }
    const std::string_view png_bytes(reinterpret_cast<const char*>(png.data()), png.size());
    return written(argv[4], png_bytes) && written(argv[2], shell) && written(argv[3], constants_js()) ? 0 : 1;
}
