#!/usr/bin/env python3
"""Serves the browser build on 127.0.0.1, on a free port, until Ctrl+C:

    serve_web.py [FOLDER]        (default: build-web/ beside tools/)

Prints the page's URL on one line first. Only the standard library; the
browser tests serve the page with the same Server.
"""
import functools
import http.server
import os
import signal
import sys
import threading


class _Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript", ".html": "text/html; charset=utf-8"}

    def log_message(self, *args):
        pass


class _Quiet(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        # A browser that hangs up mid-file (a reload, say) is no error.
        if not isinstance(sys.exc_info()[1], (ConnectionError, TimeoutError)):
            super().handle_error(request, client_address)


class Server:
    """A static HTTP server for one folder on 127.0.0.1, on a free port, in a thread."""

    def __init__(self, directory, port=0):
        handler = functools.partial(_Handler, directory=directory)
        self.httpd = _Quiet(("127.0.0.1", port), handler)
        self.url = f"http://127.0.0.1:{self.httpd.server_address[1]}/"
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)

    def __enter__(self):
        self.thread.start()
        return self

    def __exit__(self, *exc):
        self.httpd.shutdown()
        self.httpd.server_close()


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "build-web")
    folder = os.path.abspath(folder)
    if not os.path.isfile(os.path.join(folder, "index.html")):
        print(f"himando: no page in {folder} (tools/build-web.sh builds it)", file=sys.stderr)
        return 1
    # Ctrl+C stops it, even started where SIGINT was ignored (in the background).
    signal.signal(signal.SIGINT, signal.default_int_handler)
    server = Server(folder)
    print(f"himando: open {server.url} in a browser (Ctrl+C stops the server)", flush=True)
    try:
        server.httpd.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.httpd.server_close()
    return 130


if __name__ == "__main__":
    sys.exit(main())
