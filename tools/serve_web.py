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
pointing its own name at 127.0.0.1), and only HTTP/1.0 and 1.1.

Cheap to the browser that uses it whatever else comes: a connection has 5 s
from when it opens, or its last answer ends, to the end of its request's
headers, however slowly they drip; until then it waits with the others in
one thread and holds no thread of its own, and beyond 256 of them the one
that has waited longest is closed, so that a new connection (the user's
browser) is always read. At most 64 requests are answered at once; past
that, or at the open-file limit, a request is answered 503 and closed.
"""
import collections
import email.utils
import errno
import http.server
import io
import os
import re
import selectors
import signal
import socket
import stat
import sys
import threading
import time
import urllib.parse

# From the moment a connection opens, or its last answer ends, to the end of
# its request's headers.
REQUEST_TIMEOUT = 5.0
# Each write of an answer, for the browser to take it.
SEND_TIMEOUT = 10.0
# Requests answered at once.
MAX_CONNECTIONS = 64
# Connections waiting for their requests (they cost a descriptor and what
# they have sent; the one waiting longest goes first).
MAX_WAITING = 256
# A request's line and headers at most (a browser's are a kilobyte or two).
HEAD_LIMIT = 65536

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


_HTTP_1 = re.compile(rb"HTTP/1\.[0-9]+")
_HTTP_VERSION = re.compile(rb"HTTP/[0-9]+(\.[0-9]+)?")


class _Handler(http.server.BaseHTTPRequestHandler):
    """Answers one request, whose line and headers are head (None: they were
    too long), on a connection the server then keeps or closes."""

    protocol_version = "HTTP/1.1"
    # An error in the request line is answered as any other, with a status
    # line and headers (HTTP/0.9's answers have neither).
    default_request_version = "HTTP/1.0"

    def __init__(self, conn, address, server, head):
        self.head = head
        super().__init__(conn, address, server)

    def version_string(self):
        return "himando"

    def setup(self):
        self.connection = self.request
        # The headers and the file go out in two writes: without this the file
        # would wait for the browser's delayed acknowledgement of the headers.
        self.connection.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, True)
        self.rfile = io.BytesIO(self.head or b"")
        self.wfile = _Writer(self.connection)

    def handle(self):
        self.close_connection = True
        if self.head is None:
            self.requestline, self.command, self.request_version = "", None, "HTTP/1.1"
            self.send_error(431, explain="The request's line and headers are too long.")
            return
        self.handle_one_request()

    def parse_request(self):
        # Neither HTTP/0.9's form (no version) nor another version than 1.x.
        words = self.raw_requestline.split()
        if len(words) == 2 or (len(words) == 3 and not _HTTP_1.fullmatch(words[2])):
            self.command, self.request_version = None, "HTTP/1.1"
            self.requestline = str(self.raw_requestline, "iso-8859-1").rstrip("\r\n")
            if len(words) == 3 and _HTTP_VERSION.fullmatch(words[2]):
                self.send_error(505, explain="This server speaks HTTP/1.0 and HTTP/1.1.")
            else:
                self.send_error(400, explain="A request line is a method, a path and HTTP/1.0 or HTTP/1.1.")
            return False
        return super().parse_request()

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


class _Waiting:
    """A connection waiting for its request: what came of it so far, and
    since when it waits."""

    __slots__ = ("sock", "address", "data", "looked", "since")

    def __init__(self, sock, address, data):
        self.sock, self.address, self.data, self.since = sock, address, bytearray(data), time.monotonic()
        self.looked = 0  # how much of data is known to hold no end of the headers


class _Writer(io.RawIOBase):
    """A connection's writing side for the handler: each write sent whole."""

    def __init__(self, sock):
        super().__init__()
        self._sock = sock

    def writable(self):
        return True

    def write(self, data):
        self._sock.sendall(data)
        return len(data)


_HEAD_END = re.compile(rb"\n\r?\n")


class _HTTPServer:
    """One thread takes the connections and reads what each sends until its
    request's headers are whole; the request is then answered in a thread of
    its own, and a connection kept alive comes back to wait for the next.
    A connection that waits holds no thread: it has request_timeout to send
    its headers, and beyond max_waiting connections the one that has waited
    longest is closed. At most max_connections requests are answered at
    once; past that, or out of file descriptors, a request is answered 503."""

    def __init__(self, address, root, request_timeout, send_timeout, max_connections, max_waiting):
        self.root = root
        self.request_timeout = request_timeout
        self.send_timeout = send_timeout
        self.max_connections = max_connections
        self.max_waiting = max_waiting
        self.reserve = None
        self.socket = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        try:
            self.socket.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
            self.socket.bind(address)
            self.socket.listen(128)
        except OSError:
            self.socket.close()
            raise
        # accept() must not block when a client went away after select().
        self.socket.setblocking(False)
        self.server_address = self.socket.getsockname()
        port = self.server_address[1]
        names = ["127.0.0.1", "localhost", "[::1]"]
        self.hosts = {f"{n}:{port}" for n in names} | (set(names) if port == 80 else set())
        self.selector = selectors.DefaultSelector()
        self.selector.register(self.socket, selectors.EVENT_READ)
        # Written by an answering thread that hands a connection back, by
        # shutdown(), or (on the command line) by a signal, to wake the selector.
        self.wake_from, self.wake = socket.socketpair()
        for s in (self.wake_from, self.wake):
            s.setblocking(False)
        self.selector.register(self.wake_from, selectors.EVENT_READ)
        self.waiting = collections.OrderedDict()  # by descriptor, the longest waiting first
        self.lock = threading.Lock()
        self.answering = 0
        self.handed_back = collections.deque()
        self.ended = threading.Condition()
        self.stop = False
        self.stopped = threading.Event()
        self.stopped.set()
        # Kept open to be closed when accept() finds no descriptor left: then
        # one waiting connection can still be taken and answered.
        self.reserve = self._open_reserve()

    @staticmethod
    def _open_reserve():
        try:
            return os.open(os.devnull, os.O_RDONLY | os.O_CLOEXEC)
        except OSError:
            return None

    def serve_forever(self):
        self.stopped.clear()
        try:
            while not self.stop:
                ready = self.selector.select(self.timeout())
                # Past its deadline a connection goes, whatever it sent since.
                self.close_overdue()
                # What the connections taken sent first, then new ones: a
                # flood of new connections cannot keep a request unread.
                for key, _ in ready:
                    if key.fileobj is self.wake_from:
                        self.drain_wake()
                    elif key.fileobj is not self.socket and key.data.sock.fileno() != -1:
                        self.read(key.data)
                if any(key.fileobj is self.socket for key, _ in ready):
                    self.accept()
                self.take_handed_back()
                # A reserve lost at the limit is taken again once a descriptor is free.
                if self.reserve is None:
                    self.reserve = self._open_reserve()
        finally:
            self.stopped.set()

    def shutdown(self):
        self.stop = True
        self.poke()
        self.stopped.wait()

    def timeout(self):
        """Until the longest waiting connection's deadline; without one, no end
        (a second while the reserve descriptor is missing)."""
        if self.waiting:
            first = next(iter(self.waiting.values()))
            return max(0.0, first.since + self.request_timeout - time.monotonic())
        return 1.0 if self.reserve is None else None

    def poke(self):
        try:
            self.wake.send(b"\0")
        except OSError:
            pass  # full: the selector is woken already

    def drain_wake(self):
        try:
            while self.wake_from.recv(4096):
                pass
        except OSError:
            pass

    # A few at a time, so that the connections taken are read in between.
    ACCEPTS_AT_ONCE = 16

    def accept(self):
        for _ in range(self.ACCEPTS_AT_ONCE):
            try:
                conn, address = self.socket.accept()
            except (BlockingIOError, InterruptedError):
                return
            except OSError as e:
                if e.errno in _OUT_OF_FILES:
                    self.out_of_files()
                    return
                continue  # a client that went away meanwhile
            conn.setblocking(False)
            self.start_waiting(conn, address, b"")

    def start_waiting(self, conn, address, data):
        if len(self.waiting) >= self.max_waiting:
            _, longest = self.waiting.popitem(last=False)
            self.drop(longest)
        w = _Waiting(conn, address, data)
        self.waiting[conn.fileno()] = w
        self.selector.register(conn, selectors.EVENT_READ, w)
        if data:
            self.take_request(w)  # sent at once after the last one

    def stop_waiting(self, w):
        del self.waiting[w.sock.fileno()]
        self.selector.unregister(w.sock)

    def drop(self, w):
        self.selector.unregister(w.sock)
        w.sock.close()

    def close_overdue(self):
        now = time.monotonic()
        while self.waiting:
            first = next(iter(self.waiting.values()))
            if first.since + self.request_timeout > now:
                break
            self.waiting.popitem(last=False)
            self.drop(first)

    def read(self, w):
        try:
            data = w.sock.recv(65536)
        except (BlockingIOError, InterruptedError):
            return
        except OSError:
            data = b""
        if not data:
            self.stop_waiting(w)
            w.sock.close()
            return
        w.data += data
        self.take_request(w)

    def take_request(self, w):
        """When w's headers are whole (or too long to be), answers them."""
        # (Each byte looked at once, however the request drips.)
        end = _HEAD_END.search(w.data, max(0, w.looked - 2))
        w.looked = len(w.data)
        if end is None and len(w.data) <= HEAD_LIMIT:
            return
        self.stop_waiting(w)
        if end is None:
            self.answer(w.sock, w.address, None, b"")
        else:
            self.answer(w.sock, w.address, bytes(w.data[:end.end()]), bytes(w.data[end.end():]))

    def answer(self, conn, address, head, rest):
        with self.lock:
            free = self.answering < self.max_connections
            if free:
                self.answering += 1
        if free:
            try:
                threading.Thread(target=self.answer_in_thread, args=(conn, address, head, rest), daemon=True).start()
                return
            except RuntimeError:
                self.answered()
        self.refuse(conn)

    def answer_in_thread(self, conn, address, head, rest):
        keep = False
        try:
            conn.setblocking(True)
            conn.settimeout(self.send_timeout)
            keep = not _Handler(conn, address, self, head).close_connection
        except Exception:
            self.handle_error()
        finally:
            self.answered()
            if keep:
                with self.lock:
                    self.handed_back.append((conn, address, rest))
                self.poke()
            else:
                self.close(conn)

    def answered(self):
        with self.lock:
            self.answering -= 1
        with self.ended:
            self.ended.notify_all()

    def take_handed_back(self):
        while True:
            with self.lock:
                if not self.handed_back:
                    return
                conn, address, rest = self.handed_back.popleft()
            conn.setblocking(False)
            self.start_waiting(conn, address, rest)

    @staticmethod
    def close(conn):
        try:
            conn.shutdown(socket.SHUT_WR)
        except OSError:
            pass
        conn.close()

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

    @staticmethod
    def handle_error():
        # A browser that hangs up mid-file (a reload, say) is no error.
        error = sys.exc_info()[1]
        if not isinstance(error, (ConnectionError, TimeoutError)):
            report(f"while answering a request: {type(error).__name__}: {error}")

    def server_close(self):
        for w in self.waiting.values():
            w.sock.close()
        self.waiting.clear()
        with self.lock:
            for conn, _, _ in self.handed_back:
                conn.close()
            self.handed_back.clear()
        self.selector.close()
        for s in (self.socket, self.wake_from, self.wake):
            s.close()
        if self.reserve is not None:
            os.close(self.reserve)
            self.reserve = None


class Server:
    """A static HTTP server for one folder on 127.0.0.1, by default on a free
    port; as a context manager it serves in a thread."""

    def __init__(self, directory, port=0, request_timeout=REQUEST_TIMEOUT, send_timeout=SEND_TIMEOUT,
                 max_connections=MAX_CONNECTIONS, max_waiting=MAX_WAITING):
        self.httpd = _HTTPServer(("127.0.0.1", port), os.path.realpath(directory), request_timeout, send_timeout,
                                 max_connections, max_waiting)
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
    # The signal may reach any of the threads; Python acts on it in this one,
    # which the wake-up's byte takes out of its wait.
    signal.set_wakeup_fd(server.httpd.wake.fileno(), warn_on_full_buffer=False)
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
        signal.set_wakeup_fd(-1)
        server.httpd.server_close()
    return 130


if __name__ == "__main__":
    sys.exit(main())
