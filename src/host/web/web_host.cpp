#include "web_host.h"

#include <emscripten.h>
#include <emscripten/eventloop.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "host/core/display_pump.h"
#include "host/core/realtime_session.h"
#include "host/core/script_player.h"
#include "machine/keys.h"
#include "page.h"
#include "web_keys.h"
#include "web_reading.h"
#include "web_screen.h"
#include "web_session.h"

namespace host::web {

namespace {

// What the page and the program share while it runs: the buffers the page
// writes a key event into before it calls himando_key or himando_text, and
// the keys typed since the program last waited. One page, one program: the
// one instance is page_state().
struct PageState {
    char code[32] = {};
    char text[1024] = {};
    std::vector<std::uint16_t> typed;
    bool running = false;
};

PageState& page_state() {
    static PageState state;
    return state;
}

// Modifier bits of himando_key.
constexpr int mod_shift = 1, mod_ctrl = 2, mod_alt = 4, mod_meta = 8;

// What the page shows of the machine: the screen on the canvas, and beside
// it the gloss and the screen's text.
class PageDisplay final : public Display {
public:
    void show(const machine::Machine& m, Clock::time_point now) override {
        screen.show(m, now);
        reading.show(m);
    }
    std::optional<Clock::time_point> next_change(Clock::time_point now) const override {
        return screen.next_change(now);
    }
    void keys_typed(Clock::time_point now) override { screen.keys_typed(now); }

    WebScreen screen;
    PageReading reading;
};

// The end of the run: the last picture stays, the page says so and takes no
// more keys.
void end_page(const machine::Machine& m, PageDisplay& display, int status) {
    PageState& state = page_state();
    state.running = false;
    state.typed.clear();
    display.screen.show_ended(m);
    display.reading.show(m);
    page::finish(status);
}

class WebPump final : public DisplayPump {
public:
    WebPump(Clock::time_point start, PageDisplay& display) : DisplayPump(start, display), display_(display) {}

    // Built without C++ exceptions, the page cannot unwind the program's
    // stack back to run_page: it ends the run here (the speaker silenced, as
    // the session would), leaves the stack as it is and returns to the
    // browser for good. The pictures stay where the page reads them.
    void program_exits(machine::Machine& m, int status) override {
        if (m.speaker.hz() != 0) m.speaker.set(m.now_ms(), 0);
        end_page(m, display_, status);
        emscripten_unwind_to_js_event_loop();
    }

    // Unheard (muted, or before the browser lets audio start), the beep is
    // a flash around the screen.
    void show_beep() override { page::flash(); }

    // A script played from the start; the page says when its last key is in.
    void play_script(ScriptPlayer& player) {
        player_ = &player;
        play(player);
    }

protected:
    void take_events(machine::Machine& m) override {
        PageState& page = page_state();
        hand_keys(m, page.typed);
        page.typed.clear();
        if (player_ && player_->done()) {
            player_ = nullptr;
            page::note("The script has been played; the keys are yours.");
        }
    }
    void wait_for_events(machine::Machine& /*m*/, int timeout_ms) override {
        // Whole milliseconds, rounded up: the page's timer never fires before
        // the deadline.
        if (page_state().typed.empty()) page::wait(timeout_ms);
    }

private:
    PageDisplay& display_;
    const ScriptPlayer* player_ = nullptr;  // until its last key is in
};

// The speaker's changes to the page, stamped with the machine clock.
class PageSpeaker : public SoundOutput {
public:
    void tone_changed(const machine::ToneChange& change) override {
        page::tone(static_cast<double>(change.ms), change.hz);
    }
    bool can_sound() const override { return page::can_sound(); }
    // The page places each change of a sequence on the audio clock at its
    // sample, however early it comes; a busy browser runs the program's
    // timers tens of milliseconds late.
    std::chrono::milliseconds lead() const override { return tone_lead; }
};

}  // namespace

int run_page() {
    PageState& state = page_state();
    PageDisplay display;
    page::start(display.screen.picture(), state.code, sizeof state.code, state.text, sizeof state.text);
    const std::optional<Script> script = script_to_play();
    std::optional<ScriptPlayer> player;
    if (script) player.emplace(*script);
    PageSpeaker speaker;
    RealtimeSession session({}, RealtimeSession::Clock::now(), speaker);
    WebPump pump(session.start(), display);
    // The saved session holds a played script's keys too: it replays from
    // the start to the screen shown.
    pump.record_into(page_recording(), true);
    if (player) pump.play_script(*player);
    state.running = true;
    const ProgramEnd end = session.run(pump);
    end_page(session.machine(), display, end.status);
    return end.status;
}

}  // namespace host::web

// Called by the page for each keydown (the state's code holds its code, its
// text its key) while the program waits. Returns 1 when the browser must not
// act on the key.
extern "C" EMSCRIPTEN_KEEPALIVE int himando_key(int mods) {
    using namespace host::web;
    PageState& state = page_state();
    const KeyEvent e{state.code,
                     state.text,
                     (mods & mod_shift) != 0,
                     (mods & mod_ctrl) != 0,
                     (mods & mod_alt) != 0,
                     (mods & mod_meta) != 0};
    if (state.running)
        for (const std::uint16_t key : keys_for(e)) state.typed.push_back(key);
    return kept_from_browser(e) ? 1 : 0;
}

// Called by the page with text an input method committed (the state's text).
extern "C" EMSCRIPTEN_KEEPALIVE void himando_text() {
    using namespace host::web;
    PageState& state = page_state();
    if (!state.running) return;
    for (const std::uint16_t key : machine::keys::for_text(state.text)) state.typed.push_back(key);
}
