#!/usr/bin/env python3
"""Serves the browser build on 127.0.0.1 until Ctrl+C:

    serve_web.py [--port N] [FOLDER]     (default: a free port, build-web/ beside tools/)

Prints the page's URL on one line first. Only the standard library; the
browser tests serve the page with the same Server.

It serves the regular files inside FOLDER and a folder's index.html, nothing
else: no listings, nothing a symlink reaches outside FOLDER. FILE.br or
FILE.gz beside FILE goes out instead of it, with Content-Encoding, to a
browser that takes that encoding. Only requests for 127.0.0.1, localhost or
[::1] with the port are answered (a page elsewhere cannot reach this one by
pointing its own name at 127.0.0.1). A connection idle for 10 s is closed,
and beyond 64 at once, or at the open-file limit, a connection is answered
503 and closed.
"""
import errno
import email.utils
import http.server
import os
import re
import signal
import socket
import socketserver
import stat
import sys
import threading
import urllib.parse

IDLE_TIMEOUT = 10.0
MAX_CONNECTIONS = 64

# What the page needs and no more: its own scripts, WebAssembly compiled
# from its own index.wasm, the inline style of index.html, its icon.
CONTENT_SECURITY_POLICY = "; ".join([
    "default-src 'self'",
    "script-src 'self' 'wasm-unsafe-eval'",
    "style-src 'self' 'unsafe-inline'",
    "object-src 'none'",
    "base-uri 'none'",
    "form-action 'none'",
    "frame-ancestors 'none'",
])
SECURITY_HEADERS = [
    ("X-Content-Type-Options", "nosniff"),
    ("Content-Security-Policy", CONTENT_SECURITY_POLICY),
    ("Referrer-Policy", "no-referrer"),
]

# The types are ours, not the machine's /etc/mime.types: with nosniff a
# wrong type breaks the page.
TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript",
    ".mjs": "text/javascript",
    ".css": "text/css",
    ".json": "application/json",
    ".wasm": "application/wasm",
    ".png": "image/png",
    ".svg": "image/svg+xml",
    ".ico": "image/x-icon",
    ".txt": "text/plain; charset=utf-8",
    ".gz": "application/gzip",
}

# Precompressed files beside the originals, the better first.
ENCODINGS = [("br", ".br"), ("gzip", ".gz")]

# accept() fails with these when the process or the system is out of file
# descriptors (or of the memory for one more socket).
_OUT_OF_FILES = (errno.EMFILE, errno.ENFILE, errno.ENOBUFS, errno.ENOMEM)


def _refusal():
    lines = ["HTTP/1.1 503 Service Unavailable", "Content-Length: 0", "Connection: close", "Retry-After: 1"]
    lines += [f"{name}: {value}" for name, value in SECURITY_HEADERS]
    return ("\r\n".join(lines) + "\r\n\r\n").encode("ascii")


_REFUSAL = _refusal()


def report(message):
    """One line on standard error; nothing if even that cannot be written."""
    try:
        os.write(2, f"himando: {message}\n".encode("utf-8", "replace"))
    except OSError:
        pass


def _say(line):
    """A line on standard output, unbuffered, so that a failure to write it
    is an OSError here and not a traceback when Python flushes at exit."""
    data = (line + "\n").encode("utf-8")
    while data:
        data = data[os.write(1, data):]


_BAD_ESCAPE = re.compile(r"%(?![0-9A-Fa-f]{2})")


def request_path(target):
    """A request's target as (segments, ends with "/"), or None when it is no
    plain path: not absolute, a bad %-escape, not UTF-8, a control character
    (NUL among them), a "." or ".." segment."""
    if not target.startswith("/"):
        return None
    path = target.split("?", 1)[0].split("#", 1)[0]
    if any(c <= " " or c >= "\x7f" for c in path) or _BAD_ESCAPE.search(path):
        return None
    try:
        text = urllib.parse.unquote_to_bytes(path).decode("utf-8")
    except UnicodeDecodeError:
        return None
    if any(c < " " or c == "\x7f" for c in text):
        return None
    segments = [s for s in text.split("/") if s]
    if any(s in (".", "..") for s in segments):
        return None
    return segments, text.endswith("/")


def accepted_encodings(values):
    """The content codings an Accept-Encoding header takes (q above 0)."""
    taken, refused = set(), set()
    for item in ",".join(values).split(","):
        name, _, params = item.strip().lower().partition(";")
        q = 1.0
        for param in params.split(";"):
            key, _, value = param.strip().partition("=")
            if key == "q":
                try:
                    q = float(value)
                except ValueError:
                    q = 0.0
        if name:
            (taken if q > 0 else refused).add(name.strip())
    if "*" in taken:
        taken |= {name for name, _ in ENCODINGS} - refused
    return taken


def _regular_file(root, path):
    """path's real path and stat if it is a regular file inside root, else None."""
    real = os.path.realpath(path)
    if os.path.commonpath([root, real]) != root:
        return None
    try:
        st = os.stat(real)
    except OSError:
        return None
    return (real, st) if stat.S_ISREG(st.st_mode) else None


def _etag(st, encoding):
    return f'"{st.st_mtime_ns:x}-{st.st_size:x}{"-" + encoding if encoding else ""}"'


class _Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    # The headers and the file go out in two writes: without this the file
    # would wait for the browser's delayed acknowledgement of the headers.
    disable_nagle_algorithm = True

    def version_string(self):
        return "himando"

    def setup(self):
        self.timeout = self.server.idle_timeout
        super().setup()

    def log_message(self, *args):
        pass

    def end_headers(self):
        for name, value in SECURITY_HEADERS:
            self.send_header(name, value)
        if getattr(self, "retry_after", False):
            self.send_header("Retry-After", "1")
        super().end_headers()

    def do_GET(self):
        self.serve(body=True)

    def do_HEAD(self):
        self.serve(body=False)

    def serve(self, body):
        hosts = self.headers.get_all("Host") or []
        if len(hosts) != 1:
            self.send_error(400, explain="A request needs one Host header.")
            return
        if hosts[0].strip().lower() not in self.server.hosts:
            self.send_error(421, explain="This server serves 127.0.0.1, localhost and [::1] on its port only.")
            return
        parsed = request_path(self.path)
        if parsed is None:
            self.send_error(400, explain="The path is malformed.")
            return
        segments, folder = parsed
        root = self.server.root
        path = os.path.join(root, *segments)
        if folder or not segments:
            path = os.path.join(path, "index.html")
        found = _regular_file(root, path)
        if found is None:
            if not folder and segments and _regular_file(root, os.path.join(path, "index.html")):
                # A folder named without its "/": its page's links are relative to the folder.
                self.send_response(301)
                self.send_header("Location", "/" + "/".join(urllib.parse.quote(s) for s in segments) + "/")
                self.send_header("Content-Length", "0")
                self.end_headers()
            else:
                self.send_error(404)
            return
        self.send_file(path, found, body)

    def send_file(self, path, found, body):
        content_type = TYPES.get(os.path.splitext(path)[1].lower(), "application/octet-stream")
        taken = accepted_encodings(self.headers.get_all("Accept-Encoding") or [])
        encoding, variants = None, False
        for name, suffix in ENCODINGS:
            variant = _regular_file(self.server.root, path + suffix)
            if variant:
                variants = True
                if encoding is None and name in taken:
                    encoding, found = name, variant
        real, _ = found
        try:
            f = open(os.open(real, os.O_RDONLY | os.O_NONBLOCK | os.O_CLOEXEC), "rb")
        except OSError as e:
            if e.errno in _OUT_OF_FILES:
                self.retry_after = True
                self.send_error(503, explain="Too many open files; try again.")
            else:
                self.send_error(404)
            return
        with f:
            st = os.fstat(f.fileno())
            if not stat.S_ISREG(st.st_mode):
                self.send_error(404)
                return
            etag = _etag(st, encoding)
            fresh = self.not_modified(etag, st)
            self.send_response(304 if fresh else 200)
            if not fresh:
                self.send_header("Content-Type", content_type)
                self.send_header("Content-Length", str(st.st_size))
                if encoding:
                    self.send_header("Content-Encoding", encoding)
            # The names are not versioned: a browser keeps the files but asks
            # each time whether they changed.
            self.send_header("Cache-Control", "no-cache")
            self.send_header("ETag", etag)
            self.send_header("Last-Modified", email.utils.formatdate(st.st_mtime, usegmt=True))
            if variants:
                self.send_header("Vary", "Accept-Encoding")
            self.end_headers()
            if body and not fresh and st.st_size:
                # A file cut short while it is sent leaves the browser
                # waiting for the rest: the connection ends instead.
                if self.connection.sendfile(f, 0, st.st_size) < st.st_size:
                    self.close_connection = True

    def not_modified(self, etag, st):
        match = self.headers.get("If-None-Match")
        if match is not None:
            tags = [t.strip().removeprefix("W/") for t in match.split(",")]
            return "*" in tags or etag in tags
        since = self.headers.get("If-Modified-Since")
        if since:
            try:
                return int(st.st_mtime) <= email.utils.parsedate_to_datetime(since).timestamp()
            except (TypeError, ValueError, OverflowError):
                return False
        return False


class _HTTPServer(socketserver.TCPServer):
    """One thread a connection, at most max_connections of them; past that,
    or out of file descriptors, a connection is answered 503 and closed."""

    allow_reuse_address = True
    request_queue_size = 128

    def __init__(self, address, root, idle_timeout, max_connections):
        self.root = root
        self.idle_timeout = idle_timeout
        self.slots = threading.BoundedSemaphore(max_connections)
        self.ended = threading.Condition()
        self.reserve = None
        super().__init__(address, _Handler)
        # accept() must not block when a client went away after select().
        self.socket.setblocking(False)
        port = self.server_address[1]
        names = ["127.0.0.1", "localhost", "[::1]"]
        self.hosts = {f"{n}:{port}" for n in names} | (set(names) if port == 80 else set())
        # Kept open to be closed when accept() finds no descriptor left: then
        # one waiting connection can still be taken and answered.
        self.reserve = self._open_reserve()

    @staticmethod
    def _open_reserve():
        try:
            return os.open(os.devnull, os.O_RDONLY | os.O_CLOEXEC)
        except OSError:
            return None

    def service_actions(self):
        # A reserve lost at the limit is taken again once a descriptor is free.
        if self.reserve is None:
            self.reserve = self._open_reserve()

    def get_request(self):
        try:
            return self.socket.accept()
        except OSError as e:
            if e.errno in _OUT_OF_FILES:
                self.out_of_files()
            raise

    def out_of_files(self):
        if self.reserve is not None:
            os.close(self.reserve)
            try:
                conn, _ = self.socket.accept()
                self.refuse(conn)
            except OSError:
                pass
            self.reserve = self._open_reserve()
        if self.reserve is None:
            # No descriptor even for that: wait for a connection to end
            # (at most a second) instead of finding the same socket ready again.
            with self.ended:
                self.ended.wait(1.0)

    @staticmethod
    def refuse(conn):
        try:
            conn.setblocking(False)
            # Read what came of the request, so that closing does not reset
            # the connection before the client reads the answer.
            try:
                conn.recv(65536)
            except OSError:
                pass
            conn.send(_REFUSAL)
            conn.shutdown(socket.SHUT_WR)
        except OSError:
            pass
        finally:
            conn.close()

    def process_request(self, request, client_address):
        if not self.slots.acquire(blocking=False):
            self.refuse(request)
            return
        try:
            threading.Thread(target=self.serve_connection, args=(request, client_address), daemon=True).start()
        except RuntimeError:
            self.slots.release()
            self.refuse(request)

    def serve_connection(self, request, client_address):
        try:
            self.finish_request(request, client_address)
        except Exception:
            self.handle_error(request, client_address)
        finally:
            self.shutdown_request(request)
            self.slots.release()
            with self.ended:
                self.ended.notify_all()

    def handle_error(self, request, client_address):
        # A browser that hangs up mid-file (a reload, say) is no error.
        error = sys.exc_info()[1]
        if not isinstance(error, (ConnectionError, TimeoutError)):
            report(f"while answering a request: {type(error).__name__}: {error}")

    def server_close(self):
        super().server_close()
        if self.reserve is not None:
            os.close(self.reserve)
            self.reserve = None


class Server:
    """A static HTTP server for one folder on 127.0.0.1, by default on a free
    port; as a context manager it serves in a thread."""

    def __init__(self, directory, port=0, idle_timeout=IDLE_TIMEOUT, max_connections=MAX_CONNECTIONS):
        self.httpd = _HTTPServer(("127.0.0.1", port), os.path.realpath(directory), idle_timeout, max_connections)
        self.port = self.httpd.server_address[1]
        self.url = f"http://127.0.0.1:{self.port}/"
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)

    def __enter__(self):
        self.thread.start()
        return self

    def __exit__(self, *exc):
        self.httpd.shutdown()
        self.httpd.server_close()


USAGE = "usage: serve_web.py [--port N] [FOLDER]"


def arguments(argv):
    """(port, folder) from the command line; ValueError says what is wrong."""
    port, folder = 0, None
    args = list(argv)
    while args:
        arg = args.pop(0)
        if arg == "--port" or arg.startswith("--port="):
            value = arg.partition("=")[2] if "=" in arg else (args.pop(0) if args else "")
            if not (value.isdigit() and 1 <= int(value) <= 65535):
                raise ValueError(f"--port takes a port number from 1 to 65535, not {value!r}")
            port = int(value)
        elif arg.startswith("-"):
            raise ValueError(f"unknown option {arg} ({USAGE})")
        elif folder is None:
            folder = arg
        else:
            raise ValueError(f"unexpected argument {arg} ({USAGE})")
    if folder is None:
        folder = os.path.join(os.path.dirname(__file__), "..", "build-web")
    return port, os.path.abspath(folder)


def main(argv=None):
    argv = sys.argv[1:] if argv is None else argv
    if argv in (["-h"], ["--help"]):
        _say(USAGE)
        return 0
    try:
        port, folder = arguments(argv)
    except ValueError as e:
        report(str(e))
        return 2
    if not os.path.isfile(os.path.join(folder, "index.html")):
        report(f"no page in {folder} (tools/build-web.sh builds it)")
        return 1
    # Ctrl+C stops it, even started where SIGINT was ignored (in the background).
    signal.signal(signal.SIGINT, signal.default_int_handler)
    try:
        server = Server(folder, port)
    except OSError as e:
        if e.errno == errno.EADDRINUSE:
            report(f"port {port} is in use on 127.0.0.1 (--port picks another; without it a free one is taken)")
        else:
            report(f"cannot serve on 127.0.0.1 port {port}: {e.strerror}")
        return 1
    try:
        try:
            _say(f"himando: open {server.url} in a browser (Ctrl+C stops the server)")
        except OSError as e:
            report(f"cannot write the page's address to standard output: {e.strerror}")
            return 1
        server.httpd.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.httpd.server_close()
    return 130


if __name__ == "__main__":
    sys.exit(main())
