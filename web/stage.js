// The screen's size and place on the page, the title box shown before the
// program draws, and the flash that shows a beep the page cannot play.
// Bundled into index.js after host.js (--post-js).
//
// The program paints the PC-98's 640x400 into #screen, always at scale 1
// (what a screenshot and the tests read). Where a whole number of device
// pixels for each of its pixels fills the space well, #screen is shown
// itself at that scale, pixelated. Otherwise #view shows it: enlarged by the
// next whole number with nearest-neighbour sampling, and that picture
// smoothed down to the space by the browser, so that only the last, small
// step is smoothed, as the window's --aspect 4:3 does: never a blurred
// 640x400, never columns of uneven width. #view holds the picture alone;
// the cursor is #cursor above it, a canvas of one pixel over its cell, lit
// and cleared at each blink: blinked into #view itself, each blink would
// hand the browser's compositor the whole enlarged canvas anew.
//
// Until the program has drawn, #first shows the title box as the program
// first draws it (title.png, made by the page's build from the replay of
// the program's first moment): the page's first picture, before any
// script (which web/boot.js asks for once it is on the screen). It is
// drawn into #screen and shown as the program's pictures are, and the
// program's first picture, the same, takes its place.
Module.stage = (function () {
  "use strict";
  const W = PC98.WIDTH, H = PC98.HEIGHT;
  const WELL = 0.9;          // a whole scale that keeps this share of the space fills it well

  const stage = document.getElementById("stage");
  const first = document.getElementById("first");
  const screen = document.getElementById("screen");
  const sctx = screen.getContext("2d");   // host.js's, made first
  const view = document.getElementById("view");
  // Desynchronized as #screen is (web/host.js): a blink copied here costs
  // no turn of the page's rendering pipeline either.
  const vctx = view.getContext("2d", { alpha: false, desynchronized: true });
  const cursor = document.getElementById("cursor");
  const cctx = cursor.getContext("2d", { desynchronized: true });
  let drawn = false;         // #screen holds a picture: the title box's, or the program's
  let sharp = true;          // #screen shown itself, at a whole scale; else #view
  let enlarged = 0;          // #view's whole-number enlargement; 0 while #screen is shown
  let unit = 1;              // CSS pixels for each of the PC-98's
  const shown = { lit: false, x: 0, y: 0, colour: "#000" };  // the cursor, as web/host.js has it
  let placed = "";           // where #cursor is now: "x,y"; "" after a fit
  let flashTimer = 0;
  const stats = { flashes: 0, standIn: false };

  stage.style.setProperty("--flash", `rgb(${PC98.FLASH_GREY}, ${PC98.FLASH_GREY}, ${PC98.FLASH_GREY})`);

  function copy(x, y, w, h) {
    const k = enlarged;
    vctx.imageSmoothingEnabled = false;
    vctx.drawImage(screen, x, y, w, h, x * k, y * k, w * k, h * k);
  }

  // #cursor over the cursor's cell on #view, in its colour or cleared.
  function drawCursor() {
    if (!enlarged) return;
    if (shown.lit) {
      const where = shown.x + "," + shown.y;
      if (where !== placed) {
        const v = view.getBoundingClientRect(), s = stage.getBoundingClientRect();
        cursor.style.left = v.left - s.left + shown.x * unit + "px";
        cursor.style.top = v.top - s.top + shown.y * unit + "px";
        cursor.style.width = PC98.CELL_W * unit + "px";
        cursor.style.height = PC98.CELL_H * unit + "px";
        placed = where;
      }
      cctx.fillStyle = shown.colour;
      cctx.fillRect(0, 0, 1, 1);
    } else {
      cctx.clearRect(0, 0, 1, 1);
    }
  }

  // The canvas that shows the picture, once there is one; the title box
  // until then.
  function reveal() {
    screen.style.visibility = drawn && sharp ? "visible" : "hidden";
    view.hidden = cursor.hidden = !drawn || sharp;
    // Unseen but laid out: its paint stays the page's largest (a browser
    // forgets what it painted of an element it no longer lays out).
    first.style.visibility = drawn ? "hidden" : "visible";
  }

  function fit() {
    const dpr = window.devicePixelRatio || 1;
    // Device pixels for each of the PC-98's, at the most the space allows.
    const room = Math.min(stage.clientWidth * dpr / W, stage.clientHeight * dpr / H);
    if (!(room > 0)) return;
    const whole = Math.floor(room);
    sharp = whole >= 1 && whole / room >= WELL;
    const scale = sharp ? whole : room;
    const width = W * scale / dpr + "px", height = H * scale / dpr + "px";
    screen.style.width = view.style.width = width;
    screen.style.height = view.style.height = height;
    screen.dataset.scale = scale;
    unit = scale / dpr;
    placed = "";
    if (sharp) {
      enlarged = 0;
      view.width = view.height = 0;   // its memory back
    } else {
      const k = Math.max(1, Math.ceil(room));
      if (k !== enlarged) {
        enlarged = k;
        view.width = W * k;
        view.height = H * k;
        if (drawn) copy(0, 0, W, H);
      }
    }
    reveal();
    drawCursor();
    Module.host.placeCaret();
  }

  // The title box into #screen, where the program has not drawn yet.
  function standIn() {
    if (drawn || !first.naturalWidth) return;
    sctx.drawImage(first, 0, 0);
    stats.standIn = true;
    drawn = true;
    if (enlarged) copy(0, 0, W, H);
    reveal();
  }

  // What changes in the program's picture goes on #view too; the cursor
  // on #cursor.
  Module.host.onChange((x, y, w, h) => {
    if (enlarged) copy(x, y, w, h);
    if (!drawn) {
      drawn = true;
      reveal();
    }
  });
  Module.host.onCursor((lit, x, y, colour) => {
    Object.assign(shown, { lit, x, y, colour });
    drawCursor();
  });

  // The beep the page cannot play: the space around the screen grey for a
  // moment, and a frame inside the stage's edge where the screen fills it.
  function flash() {
    stats.flashes++;
    stage.classList.add("flash");
    clearTimeout(flashTimer);
    flashTimer = setTimeout(() => stage.classList.remove("flash"), PC98.FLASH_MS);
  }

  // Whatever changes the stage's size (the window, the on-screen keys, the
  // gloss, a zoom) fits the screen again.
  new ResizeObserver(fit).observe(stage);
  window.addEventListener("resize", fit);
  fit();
  if (first.complete) standIn();
  else first.addEventListener("load", standIn);

  return { fit, flash, stats, enlargement: () => enlarged };
})();
