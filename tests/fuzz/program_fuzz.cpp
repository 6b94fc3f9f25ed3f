// Key streams into the program on the virtual machine, then what every host
// makes of the result: the snapshot's JSON, the composed frame and the
// terminal's cell view. The first byte chooses the machine (8 or 16 colours)
// and a graphics start-up fault; each further byte is one key of a table of
// the keys that matter, or 0xFF and two bytes a raw key value.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "host/core/run_program.h"
#include "host/replay/snapshot.h"
#include "host/terminal/cell_view.h"
#include "machine/key_pump.h"
#include "machine/keys.h"
#include "render/frame.h"

namespace {

namespace keys = machine::keys;

constexpr std::size_t max_keys = 300;

std::uint16_t key_of(std::uint8_t b) {
    static const std::uint16_t named[] = {keys::ret,  keys::bs,   keys::tab,   keys::esc, keys::up,
                                          keys::down, keys::left, keys::right, keys::help};
    static const char typed[] = "0123456789.-+abcxyz ABC!";
    if (b < sizeof named / sizeof named[0]) return named[b];
    b = static_cast<std::uint8_t>(b - sizeof named / sizeof named[0]);
    if (b < sizeof typed - 1) {
        if (const auto k = keys::for_char(typed[b])) return *k;
    }
    // Shift JIS bytes with key code 0, as an input method gives them
    return b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    machine::Config config;
    config.colours = data[0] & 1 ? 8 : 16;
    pc98::GraphicsFaults faults;
    if (data[0] & 2) faults.graphics_error = -2;
    if (data[0] & 4) faults.driver_error = -4;
    machine::Machine m(config);
    host::replay::ToneHistory tones;
    const machine::SpeakerSubscription logged = m.speaker.subscribe(tones);
    machine::KeyPump pump(0);
    std::size_t n = 0;
    for (std::size_t i = 1; i < size && n < max_keys; ++i, ++n) {
        if (data[i] == 0xFF && i + 2 < size) {
            pump.press(static_cast<std::uint16_t>(data[i + 1] << 8 | data[i + 2]));
            i += 2;
        } else {
            pump.press(key_of(data[i]));
        }
    }
    const host::ProgramEnd end = host::run_program(m, pump, faults);
    const std::string json = host::replay::snapshot_json(
        m, tones, {"fuzz", end.exited, end.exited ? std::optional<int>(end.status) : std::nullopt});
    if (json.empty() || json.back() != '\n') std::abort();
    render::Frame frame;
    render::compose(m, frame);
    for (const bool graphics : {true, false}) {
        host::terminal::CellView view;
        host::terminal::compose(m, {graphics, host::terminal::locale_width}, view);
        if (host::terminal::plain_rows(view).size() > static_cast<std::size_t>(host::terminal::CellView::rows))
            std::abort();
    }
    return 0;
}
