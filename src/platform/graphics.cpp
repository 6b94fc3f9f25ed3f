/*
 * Runs graphics start-up, drawing and shutdown on the bound machine, keeping its memory in the
 * context's GraphicsLibrary. Start-up failures are left in result until graphresult hands them
 * out. initgraph saves the text cursor shape and function-key row before hiding them, and
 * closegraph puts them back.
 */
#include "graphics.h"

#include "binding.h"

namespace pc98 {

namespace {

GraphicsLibrary& state() { return context().graphics; }
machine::Machine& m() { return context().machine; }

constexpr int pc98_driver_number = 1;
constexpr int pc98_mode_640x400 = 0;

}  // namespace

int registerbgidriver(const DriverObject& /*driver*/) {
    const int fault = state().faults.driver_error;
    // Only a negative fault counts; success leaves an earlier result in place.
    if (fault < 0) {
        state().result = fault;
        return fault;
    }
    return pc98_driver_number;
}

void initgraph(int* driver, int* mode, const char* /*path*/) {
    const int fault = state().faults.graphics_error;
    // Fails before the caller's variables, the planes or the saved text settings are touched.
    if (fault != 0) {
        state().result = fault;
        return;
    }
    if (driver) *driver = pc98_driver_number;
    if (mode) *mode = pc98_mode_640x400;
    // Opening an open plane again keeps what closegraph is to give back.
    if (!m().graphics.is_open()) {
        // Saving on a second initgraph would record the hidden cursor and label row, and
        // closegraph would then leave both hidden.
        state().saved_cursor_shape = m().text.cursor_shape();
        state().saved_fkey_row = m().text.fkey_row_shown();
    }
    m().graphics.open();
    // Starts in the highest colour number, 15 on a plane of 16 colours.
    m().graphics.set_colour(m().graphics.colours() - 1);
    m().text.blank_screen();
    m().text.set_cursor_shape(0);
    m().text.set_fkey_row(false);
    state().result = grOk;
}

// Reading clears the result, so a second call gives grOk; a caller that needs the code twice must
// keep it.
int graphresult() {
    const int r = state().result;
    state().result = grOk;
    return r;
}

const char* grapherrormsg(int code) {
    switch (code) {
    case 0: return "No error";
    case -1: return "(BGI) graphics not installed";
    case -2: return "Graphics hardware not detected";
    case -3: return "Device driver file not found (PC98.BGI)";
    case -4: return "Invalid device driver file (PC98.BGI)";
    case -5: return "Not enough memory to load driver";
    case -6: return "Out of memory in scan fill";
    case -7: return "Out of memory in flood fill";
    case -8: return "Font file not found";
    case -9: return "Not enough memory to load font";
    case -10: return "Invalid graphics mode for selected driver";
    case -11: return "Graphics error";
    case -12: return "Graphics I/O error";
    case -13: return "Invalid font file";
    case -14: return "Invalid font number";
    case -15: return "Invalid device number";
    case -18: return "Invalid File Version Number";
    // Codes without a text of their own, such as -16, end here.
    default: return "Graphics error";
    }
}

void setcolor(int colour) { m().graphics.set_colour(colour); }
int getcolor() { return m().graphics.colour(); }

// Drawing on a closed plane does nothing and records no error in result.
void line(int x1, int y1, int x2, int y2) {
    if (m().graphics.is_open()) m().graphics.line(x1, y1, x2, y2);
}

void rectangle(int left, int top, int right, int bottom) {
    if (m().graphics.is_open()) m().graphics.rectangle(left, top, right, bottom);
}

void circle(int x, int y, int radius) {
    if (m().graphics.is_open()) m().graphics.circle(x, y, radius);
}

void closegraph() {
    // Without this, a repeated close would overwrite later cursor and label-row changes with the
    // old saved values.
    if (!m().graphics.is_open()) return;
    m().graphics.close();
    m().text.set_cursor_shape(state().saved_cursor_shape);
    m().text.set_fkey_row(state().saved_fkey_row);
}

}  // namespace pc98
