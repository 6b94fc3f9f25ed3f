// What a run is asked for: which host shows the machine, how the machine is
// built, and each host's settings. The command line fills it in (src/app).
#pragma once

#include <optional>
#include <string>

#include "machine/machine.h"
#include "platform/binding.h"

namespace host {

enum class HostKind { automatic, window, terminal, replay };
enum class Renderer { automatic, software, gpu };
// How the terminal shows the screen: its own pixels (sixel or kitty's
// graphics), or cells with the graphics as braille, or cells alone.
enum class TtyGraphics { automatic, sixel, kitty, braille, none };

struct Options {
    HostKind host = HostKind::automatic;
    machine::Config machine;
    pc98::GraphicsFaults faults;  // start-up failures to show, for trying them
    // replay
    std::string script;
    std::optional<std::string> out_dir;
    std::optional<std::string> wav;  // the speaker recorded into this WAV file
    std::optional<std::string> gif;  // the session as an animated GIF, keys at their times
    // window and terminal: script played live, keys at their times
    bool live = false;
    // live playback and the GIF: pauses divided by this
    double speed = 1;
    // window and terminal: the keys typed written into this file as a script
    std::optional<std::string> record;
    // window
    int scale = 0;  // 0: the largest that fits (the GIF: 1)
    bool fullscreen = false;
    bool aspect_4_3 = false;
    Renderer renderer = Renderer::automatic;
    // window and terminal
    bool mute = false;
    bool no_graphics = false;
    // terminal
    TtyGraphics tty_graphics = TtyGraphics::automatic;
    // The English gloss beside the screen (--gloss, --no-gloss); unset: unless
    // the locale is Japanese (gloss_default.h) in the window and the terminal
    // (which shows it where it has rows to spare), not in the replay.
    std::optional<bool> gloss;
    // The settings file: another one than the usual, none, or the settings
    // written into it instead of a run (src/app/settings.h).
    std::optional<std::string> config_file;
    bool no_config = false;
    bool write_config = false;
};

}  // namespace host
