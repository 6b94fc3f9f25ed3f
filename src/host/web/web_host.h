// The browser host: the machine in real time on the page, its keys from the
// page's key events, its speaker on the page's WebAudio. The program's waits
// return to the browser's event loop (Asyncify) and resume on a key or a
// timeout, so the page does nothing while the program waits for a key but
// blink the cursor.
#pragma once

namespace host::web {

// Runs the program on the page until it ends; returns its status. The last
// picture (the farewell box) stays on the canvas.
int run_page();

}  // namespace host::web
