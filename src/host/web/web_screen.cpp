#include "web_screen.h"

#include "page.h"
#include "render/cursor.h"

namespace host::web {

namespace {

void to_rgba(const render::Frame& frame, std::vector<std::uint8_t>& rgba) {
    const std::size_t pixels = static_cast<std::size_t>(render::Frame::width) * render::Frame::height;
    for (std::size_t i = 0; i < pixels; ++i) {
        rgba[i * 4] = frame.rgb[i * 3];
        rgba[i * 4 + 1] = frame.rgb[i * 3 + 1];
        rgba[i * 4 + 2] = frame.rgb[i * 3 + 2];
        rgba[i * 4 + 3] = 0xFF;
    }
}

}  // namespace

void WebScreen::compose(const machine::Machine& m) {
    const machine::TextPlane& text = m.text;
    if (composed_ && text.generation() == text_gen_ && m.graphics.generation() == graphics_gen_) return;
    render::compose(m, frame_);
    to_rgba(frame_, clean_);
    composed_ = true;
    painted_ = false;
    text_gen_ = text.generation();
    graphics_gen_ = m.graphics.generation();
    page::caret(text.cursor_col(), text.cursor_row());
}

void WebScreen::hand_over(const machine::TextPlane& text, bool cursor_on) {
    if (painted_ && cursor_on == cursor_on_) return;
    cursor_on_ = cursor_on;
    if (cursor_on) {
        with_cursor_.rgb = frame_.rgb;
        render::draw_cursor(text, with_cursor_);
        to_rgba(with_cursor_, shown_);
    } else {
        shown_ = clean_;
    }
    painted_ = true;
    page::paint();
}

void WebScreen::show(const machine::Machine& m, Clock::time_point now) {
    compose(m);
    hand_over(m.text, blink_.follow(m.text, now));
}

void WebScreen::show_ended(const machine::Machine& m) {
    compose(m);
    blink_.stop();
    hand_over(m.text, false);
}

}  // namespace host::web
