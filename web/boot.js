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

  // On the screen: painted, as the browser's element timing tells where it
  // can (three seconds after the page has loaded at the latest, should the
  // picture have no room to be painted in); else two frames after the page
  // (the picture among it) has loaded.
  if (document.hidden) {
    ask();
    return;
  }
  document.addEventListener("visibilitychange", ask, { once: true });
  const loaded = then => {
    if (document.readyState === "complete") then();
    else window.addEventListener("load", then, { once: true });
  };
  if (window.PerformanceObserver && PerformanceObserver.supportedEntryTypes.includes("element")) {
    new PerformanceObserver((entries, observer) => {
      observer.disconnect();
      ask();
    }).observe({ type: "element", buffered: true });
    loaded(() => setTimeout(ask, 3000));
  } else {
    loaded(() => requestAnimationFrame(() => requestAnimationFrame(ask)));
  }
})();
