// The page's first script, and its only one before the first picture: once
// the title box (#first) is on the screen, it asks for the program's code
// (index.wasm, compiled as it downloads) and the page's scripts (index.js,
// the runtime and web/*.js, which take the compiled code); at once on a
// page not shown. Nothing the first picture does not need comes before it.
(function () {
  "use strict";
  let asked = false;

  function fetchWasm() {
    return fetch("index.wasm", { credentials: "same-origin" });
  }

  function ask() {
    if (asked) return;
    asked = true;
    const wasm = fetchWasm();
    // Read by the runtime (index.js) where it would fetch the wasm itself.
    // Compiled while it downloads; where the server does not say
    // application/wasm, from its bytes once they are in.
    window.Module = {
      instantiateWasm(imports, receive) {
        WebAssembly.instantiateStreaming(wasm, imports)
          .catch(() => fetchWasm().then(r => r.arrayBuffer()).then(bytes => WebAssembly.instantiate(bytes, imports)))
          .then(result => receive(result.instance, result.module), reason => {
            if (window.Module.onAbort) window.Module.onAbort(String(reason));
          });
        return {};
      },
    };
    const script = document.createElement("script");
    script.src = "index.js";
    document.body.appendChild(script);
  }

  // On the screen: two frames after the page (the picture among it) has
  // loaded, the first of them the one that shows it.
  if (document.hidden) {
    ask();
    return;
  }
  document.addEventListener("visibilitychange", ask, { once: true });
  const painted = () => requestAnimationFrame(() => requestAnimationFrame(ask));
  if (document.readyState === "complete") painted();
  else window.addEventListener("load", painted, { once: true });
})();
