// What the page says of the screen besides its picture (src/host/web/
// web_reading.cpp): the gloss, what the Japanese screen says in English,
// under the screen with its toggle; and the screen's text, row by row, in a
// live region that a screen reader reads out as rows change. Both are live
// regions and reached by the reader's own keys. Bundled into index.js
// after host.js (--pre-js).
Module.reading = (function () {
  "use strict";
  const ROWS = 25;
  const glossBox = document.getElementById("gloss");
  const toggle = document.getElementById("gloss-toggle");
  const text = document.getElementById("text");
  const rows = [];
  for (let i = 0; i < ROWS; i++) rows.push(text.appendChild(document.createElement("div")));
  // What the tests read: each gloss as shown, and the rows of each change.
  const stats = { glosses: [], rows: [] };

  function show(on) {
    glossBox.hidden = !on;
    toggle.setAttribute("aria-pressed", on ? "true" : "false");
  }
  toggle.addEventListener("click", () => show(glossBox.hidden));

  return {
    gloss(lines) {
      glossBox.textContent = lines.replace(/\n$/, "");
      stats.glosses.push(lines);
      if (stats.glosses.length > 100) stats.glosses.shift();
    },
    row(n, utf8) {
      rows[n - 1].textContent = utf8;
      stats.rows.push(n);
      if (stats.rows.length > 1000) stats.rows.shift();
    },
    show,
    stats,
  };
})();
