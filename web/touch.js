// Keys without a keyboard: the on-screen keys (#pad), shown by default where
// the pointer is coarse (a phone, a tablet) and by their toggle anywhere,
// and the text a soft keyboard sends, which comes as input events rather
// than as keys. Both reach the program as the PC-98 keys a physical
// keyboard's keydown gives (src/host/web/web_keys.cpp). Bundled into
// index.js after host.js (--pre-js).
Module.touch = (function () {
  "use strict";
  const pad = document.getElementById("pad");
  const toggle = document.getElementById("pad-toggle");
  const ime = document.getElementById("ime");

  function shown() {
    return getComputedStyle(pad).display !== "none";
  }

  function show(on) {
    document.body.dataset.pad = on ? "on" : "off";
    toggle.setAttribute("aria-pressed", on ? "true" : "false");
  }

  // A tap or a click on a key: the key as a keydown of the main keyboard's
  // key would give it (named keys' codes are their keys' names). The focus stays where it was (host.js keeps buttons from taking it),
  // so a tap never brings up the phone's keyboard.
  pad.addEventListener("click", e => {
    const b = e.target.closest("button");
    if (!b) return;
    const key = b.dataset.key;
    Module.host.keyActivity(e.timeStamp);
    Module.host.typeKey(/^\d$/.test(key) ? "Digit" + key : key === "." ? "Period" : key, key, 0);
  });
  toggle.addEventListener("click", () => show(!shown()));
  toggle.setAttribute("aria-pressed", shown() ? "true" : "false");

  // A soft keyboard's text, Enter and Backspace, as input events (Android's
  // send keydown without a key for them; a keydown that did give a key was
  // kept from the browser, so no input event follows it). Composed text is
  // the input method's, taken when it is committed (host.js).
  ime.addEventListener("beforeinput", e => {
    if (e.isComposing || e.inputType === "insertCompositionText") return;
    let key = null, text = null;
    switch (e.inputType) {
      case "insertLineBreak": case "insertParagraph": key = "Enter"; break;
      case "deleteContentBackward": key = "Backspace"; break;
      case "insertText": text = e.data; break;
      default: return;
    }
    e.preventDefault();
    Module.host.keyActivity(e.timeStamp);
    if (key) {
      Module.host.typeKey(key, key, 0);
      return;
    }
    // A line end in the text is RETURN; the rest as typed text.
    for (const part of (text || "").split(/(\n)/)) {
      if (part === "\n") Module.host.typeKey("Enter", "Enter", 0);
      else Module.host.typeText(part);
    }
  });

  return { shown, show };
})();
