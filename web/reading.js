// What the page says of the screen besides its picture (src/host/web/
// web_reading.cpp): the gloss, what the Japanese screen says in English,
// under the screen with its toggle; and the screen's text, row by row, in a
// live region that a screen reader reads out as rows change. Both are live
// regions and reached by the reader's own keys. Bundled into index.js
// after host.js (--post-js).
//
// The gloss's lines come most important first: where its box cannot hold
// them all, it shows those that fit whole, from the first, and the others
// not at all (a screen reader still reads them).
Module.reading = (function () {
  "use strict";
  const glossBox = document.getElementById("gloss");
  const toggle = document.getElementById("gloss-toggle");
  const text = document.getElementById("text");
  const rows = [];
  for (let i = 0; i < PC98.ROWS; i++) rows.push(text.appendChild(document.createElement("div")));
  let said = [];             // the gloss's lines, as the program gave them
  let end = null;            // the page's line once the program has ended
  // What the tests read: each gloss as shown, and the rows of each change.
  const stats = { glosses: [], rows: [] };

  // The lines that fit whole, shown; the rest, after them, not.
  function fit() {
    const bottom = glossBox.clientHeight - parseFloat(getComputedStyle(glossBox).paddingBottom);
    let fits = true;
    for (const line of glossBox.children) {
      fits = fits && line.offsetTop + line.offsetHeight <= bottom + 0.5;
      line.classList.toggle("beyond", !fits);
    }
  }

  // Each line into a line of the box, those there kept (as the page's first
  // gloss is, which the program's first is the same as).
  function render() {
    const lines = end === null ? said : [end].concat(said);
    const shown = glossBox.children;
    while (shown.length > lines.length) glossBox.lastElementChild.remove();
    while (shown.length < lines.length) glossBox.appendChild(document.createElement("div"));
    lines.forEach((line, i) => {
      if (shown[i].textContent !== line) shown[i].textContent = line;
    });
    fit();
  }

  function show(on) {
    glossBox.hidden = !on;
    toggle.setAttribute("aria-pressed", on ? "true" : "false");
    if (on) fit();
  }
  toggle.addEventListener("click", () => show(glossBox.hidden));
  new ResizeObserver(fit).observe(glossBox);

  return {
    gloss(lines) {
      said = lines.replace(/\n$/, "").split("\n");
      render();
      stats.glosses.push(lines);
      if (stats.glosses.length > 100) stats.glosses.shift();
    },
    // The program has ended: the gloss says so first, and how to start it again.
    ended(line) {
      end = line;
      render();
    },
    row(n, utf8) {
      rows[n - 1].textContent = utf8;
      stats.rows.push(n);
      if (stats.rows.length > 1000) stats.rows.shift();
    },
    // The lines the gloss shows now (those that fit).
    shown() {
      return [...glossBox.children].filter(line => !line.classList.contains("beyond")).map(line => line.textContent);
    },
    show,
    stats,
  };
})();
