// A session kept and shown again (src/host/web/web_session.cpp): "Save
// session" downloads the keys typed so far as a replay script (the format
// of himando --record, docs/replay.md); a page whose address ends in
// #replay= and a URL-encoded script plays that script from the program's
// start, live, so a session is shared as a link; "Play a script..." opens
// such a link for a script file. Bundled into index.js after host.js
// (--pre-js).
Module.session = (function () {
  "use strict";
  const PREFIX = "#replay=";
  const MAX_LINK = 2000000;  // characters: what browsers take in an address
  const file = document.getElementById("script-file");
  let bytes = null;          // the script of the address, as UTF-8

  function fromAddress() {
    if (!location.hash.startsWith(PREFIX)) return null;
    try {
      return decodeURIComponent(location.hash.slice(PREFIX.length));
    } catch {
      Module.host.note("The script in the address is not URL-encoded text; nothing is played.");
      return null;
    }
  }

  function save() {
    let script;
    try {
      script = UTF8ToString(_himando_session());
    } catch {
      return;  // the program has not loaded yet: nothing was typed
    }
    Module.host.download(new Blob([script], { type: "text/plain" }),
                         "himando-session-" + Module.host.stamp() + ".txt");
  }

  async function play() {
    const chosen = file.files[0];
    file.value = "";
    if (!chosen) return;
    const link = PREFIX + encodeURIComponent(await chosen.text());
    if (link.length > MAX_LINK) {
      Module.host.note("The script is too long to play on the page.");
      return;
    }
    location.hash = link;  // the page starts again with it (below)
  }

  document.getElementById("save").addEventListener("click", save);
  document.getElementById("play").addEventListener("click", () => file.click());
  file.addEventListener("change", play);
  // Another script in the address (a link opened on the page, "Play a
  // script..."): the program starts again with it.
  window.addEventListener("hashchange", () => {
    if (location.hash.startsWith(PREFIX)) location.reload();
  });

  return {
    // Asked by the program at its start: the script's size in bytes, or -1.
    scriptSize() {
      const script = fromAddress();
      if (script === null) return -1;
      bytes = new TextEncoder().encode(script);
      Module.host.note("Playing the script in the address; the keys are yours after its last key.");
      return bytes.length;
    },
    copyScript(to) {
      HEAPU8.set(bytes, to);
      bytes = null;
    },
    save,
  };
})();
