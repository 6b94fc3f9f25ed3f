// The screen's size and place on the page, and the flash that shows a beep
// the page cannot play. Bundled into index.js after host.js (--pre-js).
//
// The program paints the PC-98's 640x400 into #screen, always at scale 1
// (what a screenshot and the tests read). Where a whole number of device
// pixels for each of its pixels fills the space well, #screen is shown
// itself at that scale, pixelated. Otherwise #view shows it: enlarged by the
// next whole number with nearest-neighbour sampling, and that picture
// smoothed down to the space by the browser, so that only the last, small
// step is smoothed, as the window's --aspect 4:3 does: never a blurred
// 640x400, never columns of uneven width.
Module.stage = (function () {
  "use strict";
  const W = 640, H = 400;
  const WELL = 0.9;          // a whole scale that keeps this share of the space fills it well
  const FLASH_MS = 150;      // as the window's margin flash

  const stage = document.getElementById("stage");
  const screen = document.getElementById("screen");
  const view = document.getElementById("view");
  // Desynchronized as #screen is (web/host.js): a blink copied here costs
  // no turn of the page's rendering pipeline either.
  const vctx = view.getContext("2d", { alpha: false, desynchronized: true });
  let enlarged = 0;          // #view's whole-number enlargement; 0 while #screen is shown
  let flashTimer = 0;
  const stats = { flashes: 0 };

  function copy(x, y, w, h) {
    const k = enlarged;
    vctx.imageSmoothingEnabled = false;
    vctx.drawImage(screen, x, y, w, h, x * k, y * k, w * k, h * k);
  }

  function fit() {
    const dpr = window.devicePixelRatio || 1;
    // Device pixels for each of the PC-98's, at the most the space allows.
    const room = Math.min(stage.clientWidth * dpr / W, stage.clientHeight * dpr / H);
    if (!(room > 0)) return;
    const whole = Math.floor(room);
    const sharp = whole >= 1 && whole / room >= WELL;
    const scale = sharp ? whole : room;
    const width = W * scale / dpr + "px", height = H * scale / dpr + "px";
    screen.style.width = view.style.width = width;
    screen.style.height = view.style.height = height;
    screen.dataset.scale = scale;
    if (sharp) {
      enlarged = 0;
      view.hidden = true;
      view.width = view.height = 0;   // its memory back
      screen.style.visibility = "visible";
    } else {
      const k = Math.max(1, Math.ceil(room));
      if (k !== enlarged) {
        enlarged = k;
        view.width = W * k;
        view.height = H * k;
        copy(0, 0, W, H);
      }
      view.hidden = false;
      screen.style.visibility = "hidden";
    }
    Module.host.placeCaret();
  }

  // What changes on #screen (the program's pictures, the cursor's blink)
  // goes on #view too.
  Module.host.onChange((x, y, w, h) => {
    if (enlarged) copy(x, y, w, h);
  });

  // The beep the page cannot play: the space around the screen grey for a
  // moment, and a frame inside the stage's edge where the screen fills it.
  function flash() {
    stats.flashes++;
    stage.classList.add("flash");
    clearTimeout(flashTimer);
    flashTimer = setTimeout(() => stage.classList.remove("flash"), FLASH_MS);
  }

  // Whatever changes the stage's size (the window, the on-screen keys, the
  // gloss, a zoom) fits the screen again.
  new ResizeObserver(fit).observe(stage);
  window.addEventListener("resize", fit);
  fit();

  return { fit, flash, stats, enlargement: () => enlarged };
})();
