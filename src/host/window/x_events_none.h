// Where the window is not on an X server (the Windows build): no
// connection of the host's own, never one made. The pump's wait is SDL's
// then, as on Wayland.
#pragma once

#include <SDL_video.h>

#include <memory>

namespace host::window {

class XEvents {
public:
    static std::unique_ptr<XEvents> of(SDL_Window*) { return nullptr; }
    int fd() const { return -1; }
    bool waiting() { return false; }
    void take_backlog() {}
    bool give_batch() { return false; }
    bool holding() const { return false; }
    void stop_input() {}
};

}  // namespace host::window
