#include "web_host.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <string_view>

#include "host/core/realtime_pump.h"
#include "host/core/realtime_session.h"
#include "machine/keys.h"
#include "page.h"
#include "web_keys.h"
#include "web_screen.h"

namespace host::web {

namespace {

// What the page writes a key event into before it calls himando_key or
// himando_text.
char code_buffer[32];
char text_buffer[1024];

// Keys typed since the program last waited; it takes them at its next wait.
std::deque<std::uint16_t> typed;
bool running = false;

// Modifier bits of himando_key.
constexpr int mod_shift = 1, mod_ctrl = 2, mod_alt = 4, mod_meta = 8;

class WebPump : public RealtimePump {
public:
    WebPump(Clock::time_point start, WebScreen& screen) : RealtimePump(start), screen_(screen) {}

protected:
    void pump_events(machine::Machine& m, std::optional<Clock::time_point> deadline) override {
        take_keys(m);
        screen_.show(m, now());
        std::optional<Clock::time_point> wake = deadline;
        Clock::time_point blink;
        if (screen_.next_change(now(), blink) && (!wake || blink < *wake)) wake = blink;
        if (typed.empty()) {
            double timeout = -1;
            // Whole milliseconds, rounded up: the page's timer never fires
            // before the deadline.
            if (wake)
                timeout = static_cast<double>(
                    std::max<long long>(0, std::chrono::ceil<std::chrono::milliseconds>(*wake - now()).count()));
            page::wait(timeout);
        }
        take_keys(m);
        screen_.show(m, now());
    }

private:
    void take_keys(machine::Machine& m) {
        if (typed.empty()) return;
        // A full key buffer drops the key, as the PC-98 does.
        for (const std::uint16_t key : typed) m.keyboard.push(key);
        typed.clear();
        screen_.restart_blink(now());
    }

    WebScreen& screen_;
};

// The speaker's changes to the page, stamped with the machine clock.
class PageSpeaker : public SoundOutput {
public:
    void tone_changed(const machine::ToneChange& change) override {
        page::tone(static_cast<double>(change.ms), change.hz);
    }
    bool can_sound() const override { return true; }
};

}  // namespace

int run_page() {
    WebScreen screen;
    page::start(screen.shown(), screen.clean(), code_buffer, sizeof code_buffer, text_buffer, sizeof text_buffer);
    PageSpeaker speaker;
    RealtimeSession session({}, RealtimePump::Clock::now(), speaker);
    WebPump pump(session.start(), screen);
    running = true;
    const ProgramEnd end = session.run(pump);
    running = false;
    typed.clear();
    screen.show_ended(session.machine());
    page::finish(end.status);
    return end.status;
}

}  // namespace host::web

// Called by the page for each keydown (code_buffer holds its code,
// text_buffer its key) while the program waits. Returns 1 when the browser
// must not act on the key.
extern "C" EMSCRIPTEN_KEEPALIVE int himando_key(int mods) {
    using namespace host::web;
    const KeyEvent e{code_buffer,           text_buffer,           (mods & mod_shift) != 0, (mods & mod_ctrl) != 0,
                     (mods & mod_alt) != 0, (mods & mod_meta) != 0};
    if (running)
        for (const std::uint16_t key : keys_for(e)) typed.push_back(key);
    return kept_from_browser(e) ? 1 : 0;
}

// Called by the page with text an input method committed (text_buffer).
extern "C" EMSCRIPTEN_KEEPALIVE void himando_text() {
    using namespace host::web;
    if (!running) return;
    for (const std::uint16_t key : machine::keys::for_text(text_buffer)) typed.push_back(key);
}
