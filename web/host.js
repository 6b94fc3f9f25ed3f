// The page side of the browser host (src/host/web/page.h), bundled into
// index.js after the runtime (--post-js): the canvas, the keys, the speaker
// on WebAudio, and the controls around them. It runs in the Emscripten
// runtime's scope, so HEAPU8, stringToUTF8 and the exported _himando_key
// and _himando_text are there by name once the program has started (it
// calls Module.host.start). What it shares with the C++ is PC98's, which
// the build writes from the C++ (tools/make_page_files.cpp).
Module.host = (function () {
  "use strict";
  const W = PC98.WIDTH, H = PC98.HEIGHT, CELL_W = PC98.CELL_W, CELL_H = PC98.CELL_H;
  const BLINK_MS = PC98.BLINK_MS;  // the cursor is lit this long, then dark this long
  const VOLUME = PC98.VOLUME;      // the square wave's gain: moderate, as in the window
  const LEAD_S = PC98.LEAD_S; // how far ahead of the audio clock a tone from silence goes:
                              // room for the page to be late that much within a jingle
  const KEY_LEAD_S = 0.012;   // the same for a tone a key started (the error beep): short,
                              // so that it follows the key at once, yet room for the
                              // program's next change of the beep to come 7 ms late
  const KEY_AWAKE_MS = 3000;  // how long a key keeps the audio awake: resuming from rest takes
                              // the device's start-up (tens of ms), too late for the beep of
                              // a key that comes while a person types
  const REST_S = PC98.REST_S; // silence after which the audio rests (the context suspended)
  const LOG_MAX = 1000;       // speaker changes kept in stats.tones and in the schedule

  const canvas = document.getElementById("screen");
  // Desynchronized: each change goes to the screen without a turn of the
  // page's rendering pipeline, which halves what a cursor blink costs the
  // browser (the rest of the page stays still). A browser may ignore it.
  const ctx = canvas.getContext("2d", { alpha: false, desynchronized: true });
  const stage = document.getElementById("stage");
  const ime = document.getElementById("ime");
  const status = document.getElementById("status");
  const muteButton = document.getElementById("mute");
  const GESTURE_NOTE = status.textContent;  // shell.html's: "Sound starts with your first key..."
  const ENDED = "The program has ended; reload the page to start it again.";

  const buf = { picture: 0, code: 0, codeSize: 0, text: 0, textSize: 0 };
  let running = false;        // the program runs and takes keys
  let pending = null;         // the program's wait: { resolve, timer }
  let caretCell = { col: 1, row: 1 };

  // What the tests and the benchmark read.
  const stats = {
    firstFrameMs: null,       // performance.now() at the first picture
    paints: 0,                // pictures put on the canvas
    blinks: 0,                // times the cursor was lit or put out
    waits: 0,                 // returns of the program to the browser
    tones: [],                // the last LOG_MAX speaker changes: { ms, hz, frame, rate, ahead
                              // (ms ahead of the audio clock when placed), dropped }
    latencies: [],            // ms from a key to the first sample of the tone it started
    latencyParts: [],         // the same in parts: { handled: key to the program's tone,
                              // ahead: how far ahead of the audio clock it was placed,
                              // output: from the audio clock to the output }
    rests: 0,                 // times the audio was suspended at rest
    repairs: 0,               // times the speaker was set again after the browser suspended audio
    exitStatus: null,
    screenshots: [],          // file names offered for download
  };

  // --- screen -------------------------------------------------------------
  function picture() {
    return new ImageData(new Uint8ClampedArray(HEAPU8.buffer, buf.picture, W * H * 4), W, H);
  }

  // Told of each area of the program's picture that changed (x, y, width,
  // height), and of the cursor (lit, x, y, colour): web/stage.js's enlarged
  // view follows the picture and shows the cursor above it.
  let changed = () => {};
  let cursorChanged = () => {};

  // The rectangles (x, y, width, height, in the program's memory) that
  // changed: only those are copied to the canvas, and the cursor over them.
  function paint(rects, count) {
    const img = picture();
    const r = new Int32Array(HEAPU8.buffer, rects, count * 4);
    for (let i = 0; i < count * 4; i += 4) ctx.putImageData(img, 0, 0, r[i], r[i + 1], r[i + 2], r[i + 3]);
    // The picture alone, before the cursor goes back over it.
    for (let i = 0; i < count * 4; i += 4) changed(r[i], r[i + 1], r[i + 2], r[i + 3]);
    if (cur.lit) drawCursor(true);
    stats.paints++;
    if (stats.firstFrameMs === null) {
      stats.firstFrameMs = performance.now();
      performance.mark("himando-first-frame");
      setTimeout(prepareAudio, 0);
    }
  }

  // The text cursor, blinked here rather than by the program, which sleeps
  // while it waits for a key: a block in the text colour of its cell over
  // the picture, lit for BLINK_MS from the moment it moved or a key came,
  // then dark for as long. One timer, and none while the cursor is hidden,
  // the page is hidden or the program has ended. While another window has
  // the focus it stays lit, still, as a browser's text caret does.
  const cur = { col: 0, row: 0, colour: "#000", shown: false, lit: false, since: 0, timer: 0 };

  function drawCursor(lit) {
    const x = (cur.col - 1) * CELL_W, y = (cur.row - 1) * CELL_H;
    if (lit) {
      ctx.fillStyle = cur.colour;
      ctx.fillRect(x, y, CELL_W, CELL_H);
    } else {
      ctx.putImageData(picture(), 0, 0, x, y, CELL_W, CELL_H);
    }
    cur.lit = lit;
    cursorChanged(lit, x, y, cur.colour);
  }

  // Lights or puts out the cursor as its blink has it now, and waits for
  // the next change.
  function blink() {
    clearTimeout(cur.timer);
    cur.timer = 0;
    const on = cur.shown && running && !document.hidden;
    const still = !document.hasFocus();
    // A millisecond ahead: the browser takes a timer's delay in whole
    // milliseconds and may run it a fraction of one early.
    const elapsed = performance.now() - cur.since + 1;
    const lit = on && (still || Math.floor(elapsed / BLINK_MS) % 2 === 0);
    if (lit !== cur.lit) {
      drawCursor(lit);
      stats.blinks++;
    }
    if (on && !still) cur.timer = setTimeout(blink, Math.ceil(BLINK_MS - elapsed % BLINK_MS));
  }

  // The focus back: a new blink starts, lit.
  function focused() {
    cur.since = performance.now();
    blink();
  }

  function setCursor(col, row, rgb, shown, restart) {
    if (cur.lit && (col !== cur.col || row !== cur.row || !shown)) drawCursor(false);
    cur.col = col;
    cur.row = row;
    cur.colour = "#" + (rgb >>> 0).toString(16).padStart(6, "0");
    cur.shown = !!shown;
    if (restart) cur.since = performance.now();
    if (cur.lit) drawCursor(true);    // in its colour now
    blink();
  }

  // The input method's window goes by the text cursor (the canvas's size
  // and place are web/stage.js's).
  function placeCaret() {
    const r = canvas.getBoundingClientRect();
    ime.style.left = (r.left + (caretCell.col - 1) * CELL_W * r.width / W) + "px";
    ime.style.top = (r.top + (caretCell.row - 1) * CELL_H * r.height / H) + "px";
  }

  function download(blob, name) {
    const a = document.createElement("a");
    a.href = URL.createObjectURL(blob);
    a.download = name;
    a.click();
    URL.revokeObjectURL(a.href);
  }

  function stamp() {
    const d = new Date(), two = n => String(n).padStart(2, "0");
    return d.getFullYear() + two(d.getMonth() + 1) + two(d.getDate()) + "-" +
           two(d.getHours()) + two(d.getMinutes()) + two(d.getSeconds());
  }

  // The screen as the program drew it, without the cursor, as a download.
  function screenshot() {
    if (!buf.picture) return;
    const c = document.createElement("canvas");
    c.width = W;
    c.height = H;
    c.getContext("2d").putImageData(picture(), 0, 0);
    const name = "himando-" + stamp() + ".png";
    c.toBlob(blob => {
      download(blob, name);
      stats.screenshots.push(name);
    }, "image/png");
  }

  // --- speaker ------------------------------------------------------------
  // The oscillator runs for good; the speaker's changes set its frequency
  // and gain at their samples. At rest (REST_S of silence) the context is
  // suspended, so that the browser renders nothing, and it is resumed at the
  // next tone or key. When the browser suspends it on its own (a background
  // tab, a call), the changes meanwhile are dropped, and when it runs again
  // the speaker is set to what the program's speaker does then.
  //
  // The context is made once the first picture is up: the first one a
  // browser makes starts its audio process, which holds the page up for a
  // tenth of a second. Asking for the audio devices first starts it without
  // holding anything up; the context is made when they are known (or at a
  // key or click before then). The changes that come before are placed
  // then, in their order and at their intervals, if the browser lets the
  // audio start without a gesture; else (and when a gesture made it, what
  // came before being past) they are dropped.
  let actx = null, osc = null, gain = null, master = null;
  let early = [];             // changes before the context was made: { entry, fromSilence }; null after
  let anchor = null;          // the audio frame of machine time 0
  let lastHz = 0;             // what the program's speaker does now
  let gestured = false;
  let muted = false;
  let resting = false;        // suspended by restAudio, or resuming from it: not by the browser
  let stale = false;          // the schedule missed changes: set the speaker afresh when running
  let restTimer = 0;
  let keyAt = null;           // performance.now() of the last key, until a tone follows it
  let lastKeyAt = -Infinity;  // the same, kept
  const timeline = [];        // what was scheduled: { frame, rate, hz }, for renderSchedule
  const unmeasured = [];      // tones started by a key: { keyAt, toneAt, ahead, frame, rate }

  // After the first picture: the audio process started, then the context.
  function prepareAudio() {
    const devices = navigator.mediaDevices;
    const open = () => openAudio(false);
    if (devices && devices.enumerateDevices) devices.enumerateDevices().then(open, open);
    else open();
  }

  function openAudio(byGesture) {
    if (early === null) return;  // made already
    const queued = early;
    early = null;
    const AC = window.AudioContext || window.webkitAudioContext;
    // The smallest latency the device has, so that a key's beep follows the
    // key at once; the browser's own choice where it takes no number.
    for (const options of [{ latencyHint: 0 }, {}]) {
      try {
        actx = AC ? new AC(options) : null;
        break;
      } catch {
        actx = null;
      }
    }
    if (actx) {
      osc = actx.createOscillator();
      osc.type = "square";
      gain = actx.createGain();
      gain.gain.value = 0;
      master = actx.createGain();
      master.gain.value = muted ? 0 : 1;
      osc.connect(gain).connect(master).connect(actx.destination);
      osc.start();
      actx.addEventListener("statechange", audioStateChanged);
      stale = actx.state !== "running";
    }
    // (No destructuring here: Emscripten's minifier mangles it in a for-of.)
    for (const q of queued) {
      if (byGesture) q.entry.dropped = true;
      else place(q.entry, q.fromSilence);
    }
    if (byGesture && audioRunning() && lastHz !== 0) setSpeakerNow();
    if (audioRunning() && status.textContent === GESTURE_NOTE) status.textContent = "";
  }

  function audioRunning() {
    return actx !== null && actx.state === "running";
  }

  // Audio that can sound now or as soon as its resume from rest completes.
  function audioUsable() {
    return audioRunning() || (actx !== null && resting);
  }

  function push(log, entry) {
    log.push(entry);
    if (log.length > LOG_MAX) log.splice(0, log.length - LOG_MAX);
  }

  function wakeAudio() {
    clearTimeout(restTimer);
    restTimer = 0;
    if (resting) actx.resume();
  }

  function audioStateChanged() {
    if (actx.state === "running") {
      resting = false;
      if (stale) setSpeakerNow();
      armRest();
    } else if (!resting) {
      // The browser's suspension: changes from now on are not scheduled.
      stale = true;
      anchor = null;
    }
  }

  // After a suspension by the browser: everything scheduled is dropped, and
  // the speaker sounds what the program's does now.
  function setSpeakerNow() {
    stale = false;
    anchor = null;
    const rate = actx.sampleRate;
    const frame = Math.ceil(actx.currentTime * rate) + 1;
    const t = (frame - 0.5) / rate;
    osc.frequency.cancelScheduledValues(t);
    gain.gain.cancelScheduledValues(t);
    while (timeline.length && timeline[timeline.length - 1].frame >= frame) timeline.pop();
    schedule(osc.frequency, gain.gain, frame, rate, lastHz);
    push(timeline, { frame, rate, hz: lastHz });
    stats.repairs++;
  }

  // Suspends the audio REST_S after the last scheduled change, if it is a
  // silence and nothing has come since.
  function armRest() {
    clearTimeout(restTimer);
    restTimer = 0;
    if (!audioRunning() || lastHz !== 0) return;
    const last = timeline.length ? timeline[timeline.length - 1] : null;
    const ends = last ? last.frame / last.rate : 0;
    const ms = Math.max((ends - actx.currentTime + REST_S) * 1000, lastKeyAt + KEY_AWAKE_MS - performance.now(), 0);
    restTimer = setTimeout(restAudio, ms);
  }

  function restAudio() {
    restTimer = 0;
    if (!audioRunning() || lastHz !== 0 || resting) return;
    measureLatencies();
    resting = true;
    stats.rests++;
    actx.suspend();
  }

  // When the key's tone came out: the output timestamp maps the audio clock
  // to the page's, the device's latency included.
  function measureLatencies() {
    if (!unmeasured.length || !actx.getOutputTimestamp) return;
    const ts = actx.getOutputTimestamp();
    if (!ts.performanceTime) return;
    for (const u of unmeasured.splice(0)) {
      const at = ts.performanceTime + (u.frame / u.rate - ts.contextTime) * 1000;
      const ms = x => Math.round(x * 10) / 10;
      push(stats.latencies, ms(at - u.keyAt));
      push(stats.latencyParts, { handled: ms(u.toneAt - u.keyAt), ahead: u.ahead, output: ms(at - u.toneAt - u.ahead) });
    }
  }

  // A key or a click: browsers let audio start only now.
  function gesture() {
    openAudio(true);
    if (actx && actx.state === "suspended" && !resting) actx.resume();
    if (!gestured) {
      gestured = true;
      if (running && status.textContent === GESTURE_NOTE) status.textContent = "";
    }
  }

  // Whether what the speaker plays is heard: not muted, and the audio
  // running or resuming from its rest (not before the first gesture, nor
  // while the browser holds it suspended).
  function canSound() {
    return !muted && audioUsable() && !stale;
  }

  // One change of the speaker at machine time ms.
  function tone(ms, hz) {
    const fromSilence = lastHz === 0;
    lastHz = hz;
    const entry = { ms, hz, frame: null, rate: null, ahead: null, dropped: false };
    push(stats.tones, entry);
    if (early !== null) push(early, { entry, fromSilence });
    else place(entry, fromSilence);
  }

  // A change onto the audio clock. Machine time maps to it by a fixed
  // offset, so a 60 ms tone is 60 ms of samples and the next follows without
  // a gap; the offset is set again only at a tone from silence that a key
  // started or that would start too late or too far ahead, never before what
  // is scheduled already. Changes while audio cannot run are dropped, never
  // played late.
  function place(entry, fromSilence) {
    entry.dropped = !audioUsable() || stale;
    if (entry.dropped) {
      anchor = null;
      return;
    }
    wakeAudio();
    const rate = actx.sampleRate;
    const at = Math.round(entry.ms * rate / 1000);
    const now = Math.ceil(actx.currentTime * rate);
    const earliest = now + Math.round(0.005 * rate);
    const byKey = keyAt !== null && performance.now() - keyAt < 100;
    const lead = Math.round((byKey ? KEY_LEAD_S : LEAD_S) * rate);
    const far = anchor !== null && (anchor + at < earliest || anchor + at > now + lead + 2 * LEAD_S * rate);
    if (anchor === null || (fromSilence && (byKey || far))) {
      const last = timeline.length ? timeline[timeline.length - 1] : null;
      const after = last && last.rate === rate ? last.frame + 1 : 0;
      anchor = Math.max(now + lead, after) - at;
    }
    const frame = Math.max(anchor + at, earliest);
    const hz = entry.hz;
    schedule(osc.frequency, gain.gain, frame, rate, hz);
    entry.frame = frame;
    entry.rate = rate;
    entry.ahead = Math.round((frame - now) / rate * 10000) / 10;  // ms ahead of the audio clock
    push(timeline, { frame, rate, hz });
    if (fromSilence && hz > 0 && byKey) {
      push(unmeasured, { keyAt, toneAt: performance.now(), ahead: entry.ahead, frame, rate });
    }
    keyAt = null;
    if (hz === 0) armRest();
  }

  // A change takes effect at the first sample at or after its time: half a
  // sample early, so that rounding cannot move it to the next.
  function schedule(freqParam, gainParam, frame, rate, hz) {
    const t = (frame - 0.5) / rate;
    if (hz > 0) {
      freqParam.setValueAtTime(hz, t);
      gainParam.setValueAtTime(VOLUME, t);
    } else {
      gainParam.setValueAtTime(0, t);
    }
  }

  // What was scheduled (the last LOG_MAX changes), rendered offline through
  // the same schedule(), the frequency into channel 0 and the gain into
  // channel 1: runs of [value, frames] from the first change to `after`
  // frames past the last (default 100), for the tests.
  async function renderSchedule(after) {
    if (!timeline.length) return null;
    const rate = timeline[0].rate, first = timeline[0].frame, pad = 100;
    const tail = after === undefined ? pad : after;
    const off = new OfflineAudioContext(2, timeline[timeline.length - 1].frame - first + pad + tail, rate);
    const f = off.createConstantSource(), g = off.createConstantSource();
    f.offset.value = 0;
    g.offset.value = 0;
    const merge = off.createChannelMerger(2);
    f.connect(merge, 0, 0);
    g.connect(merge, 0, 1);
    merge.connect(off.destination);
    for (const e of timeline) schedule(f.offset, g.offset, e.frame - first + pad, rate, e.hz);
    f.start();
    g.start();
    const out = await off.startRendering();
    const runs = ch => {
      const d = out.getChannelData(ch), r = [];
      for (let i = 0; i < d.length;) {
        let j = i;
        while (j < d.length && d[j] === d[i]) j++;
        r.push([d[i], j - i]);
        i = j;
      }
      return r;
    };
    return { rate, freq: runs(0), gain: runs(1) };
  }

  function setMuted(on) {
    muted = on;
    if (master) master.gain.value = on ? 0 : 1;
    muteButton.textContent = on ? "Sound: off" : "Sound: on";
    muteButton.setAttribute("aria-pressed", on ? "true" : "false");
  }

  // --- keys ---------------------------------------------------------------
  function wake() {
    if (!pending) return;
    const p = pending;
    pending = null;
    clearTimeout(p.timer);
    p.resolve(1);
  }

  // A key pressed, on the keyboard or on the page (web/touch.js). A key
  // often sounds (the error beep): the audio wakes now, not at its tone, and
  // stays awake while keys come.
  function keyActivity(timeStamp) {
    gesture();
    keyAt = lastKeyAt = timeStamp;
    if (actx && resting) wakeAudio();
    else if (restTimer) armRest();
  }

  // A key to the program as a keydown gives it; returns whether the browser
  // must not act on it.
  function typeKey(code, key, mods) {
    if (!running) return false;
    stringToUTF8(code, buf.code, buf.codeSize);
    stringToUTF8(key, buf.text, buf.textSize);
    const kept = _himando_key(mods) !== 0;
    wake();
    return kept;
  }

  // Text to the program, as an input method commits it.
  function typeText(text) {
    if (!running || !text) return;
    stringToUTF8(text, buf.text, buf.textSize);
    _himando_text();
    wake();
  }

  // Every key goes to the program while the screen has the focus (or
  // nothing has); while a control has it, the keys that work the control
  // are the control's.
  const CONTROL_KEYS = new Set(["Tab", "Enter", " ", "ArrowUp", "ArrowDown", "ArrowLeft", "ArrowRight",
                                "PageUp", "PageDown", "Home", "End"]);
  function programTakes(key) {
    const a = document.activeElement;
    return !a || a === ime || a === document.body || !CONTROL_KEYS.has(key);
  }

  // The page's controls, reached from the screen by Shift+Tab.
  function toControls() {
    document.getElementById("mute").focus();
  }

  function onKeyDown(e) {
    keyActivity(e.timeStamp);
    if (e.isComposing || e.keyCode === 229) return;    // the input method's
    const plain = !e.ctrlKey && !e.altKey && !e.metaKey;
    if (plain && (e.code === "F12" || e.code === "PrintScreen")) {
      e.preventDefault();
      if (!e.repeat) screenshot();
      return;
    }
    if (!programTakes(e.key)) return;
    if (plain && e.shiftKey && e.key === "Tab") {
      e.preventDefault();
      toControls();
      return;
    }
    const mods = (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0) | (e.metaKey ? 8 : 0);
    if (typeKey(e.code, e.key, mods)) e.preventDefault();
  }

  function onCompositionEnd(e) {
    ime.value = "";
    typeText(e.data);
  }

  // A page that cannot run says so on its line (no WebAssembly, opened as a
  // file, a crash).
  function stopped(what) {
    running = false;
    status.textContent = "himando stopped: " + what;
  }
  Module.onAbort = stopped;
  window.addEventListener("unhandledrejection", e => stopped(String(e.reason)));
  if (location.protocol === "file:") {
    status.textContent = "Opened as a file, the page cannot load index.wasm: serve its folder over HTTP.";
  }

  // Hidden, the page blinks no cursor; shown again, it blinks on. Another
  // window in front, it holds the cursor lit.
  document.addEventListener("visibilitychange", blink);
  window.addEventListener("blur", blink);
  window.addEventListener("focus", focused);
  document.addEventListener("keydown", onKeyDown);
  // A click or a tap on the screen gives it the keys, and on a phone its
  // keyboard, at every tap: a finger's tap brings the keyboard up again
  // where it was put away while the text field kept the focus. A finger's
  // is taken at its end, where the browser counts the tap as the user's
  // (which lets audio start and the keyboard come up). The mouse events a
  // touch is followed by would move the focus to the page's body, and a
  // click on a button would take it from the screen: their own focus is
  // kept from them, so it stays where it was.
  function takeKeys(e) {
    if (!stage.contains(e.target)) return;
    if (e.pointerType !== "mouse" && document.activeElement === ime) ime.blur();
    ime.focus({ preventScroll: true });
  }
  document.addEventListener("pointerdown", e => {
    gesture();
    if (e.pointerType === "mouse") takeKeys(e);
  });
  document.addEventListener("pointerup", e => {
    gesture();
    if (e.pointerType !== "mouse") takeKeys(e);
  });
  document.addEventListener("mousedown", e => {
    if (stage.contains(e.target) || e.target.closest("button, summary")) e.preventDefault();
  });
  ime.addEventListener("compositionend", onCompositionEnd);
  ime.addEventListener("input", e => { if (!e.isComposing) ime.value = ""; });
  muteButton.addEventListener("click", () => setMuted(!muted));
  ime.focus({ preventScroll: true });

  // --- called by the program (src/host/web/page.cpp) ---------------------
  return {
    start(picture, code, codeSize, text, textSize) {
      Object.assign(buf, { picture, code, codeSize, text, textSize });
      running = true;
      // The line says so from the start (shell.html), the page's largest
      // text drawn at once rather than when the program starts.
      status.textContent = !gestured && !audioRunning() ? GESTURE_NOTE : "";
    },
    paint,
    cursor: setCursor,
    onChange(f) {
      changed = f;
    },
    onCursor(f) {
      cursorChanged = f;
    },
    caret(col, row) {
      caretCell = { col, row };
      placeCaret();
    },
    wait(timeoutMs) {
      stats.waits++;
      return new Promise(resolve => {
        pending = { resolve, timer: 0 };
        if (timeoutMs >= 0) {
          pending.timer = setTimeout(() => { pending = null; resolve(0); }, timeoutMs);
        }
      });
    },
    tone,
    note(text) {
      status.textContent = text;
    },
    finish(status_) {
      running = false;
      blink();                // put out, for good
      lastKeyAt = -Infinity;  // no key can sound any more: the audio rests once silent
      if (restTimer) armRest();
      stats.exitStatus = status_;
      status.textContent = ENDED;
      Module.reading.ended(ENDED);
    },
    canSound,
    keyActivity,
    typeKey,
    typeText,
    placeCaret,
    download,
    stamp,
    stats,
    renderSchedule,
    audioState() { return actx ? actx.state : null; },
    audio() { return actx; },
  };
})();
