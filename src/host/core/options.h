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

struct Options {
    HostKind host = HostKind::automatic;
    machine::Config machine;
    pc98::GraphicsFaults faults;  // start-up failures to show, for trying them
    // replay
    std::string script;
    std::optional<std::string> out_dir;
    std::optional<std::string> wav;  // the speaker recorded into this WAV file
    // window
    int scale = 0;  // 0: the largest that fits
    bool fullscreen = false;
    bool aspect_4_3 = false;
    Renderer renderer = Renderer::automatic;
    // window and terminal
    bool mute = false;
    bool no_graphics = false;
    // The English gloss beside the screen; unset: each host's own way (the
    // terminal shows it where it has rows to spare, the window does not).
    std::optional<bool> gloss;
};

}  // namespace host
