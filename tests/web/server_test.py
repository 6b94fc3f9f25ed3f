#!/usr/bin/python3
"""The server of ./run --web (tools/serve_web.py) against a small fixture
folder; no built page needed, and a browser (headless Chromium) only for a
page elsewhere that floods it.

    /usr/bin/python3 tests/web/server_test.py [TEST...]
"""
import functools
import gzip
import http.client
import http.server
import os
import re
import select
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time
import unittest

TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools")
SERVE_WEB = os.path.join(TOOLS, "serve_web.py")
sys.path.insert(0, TOOLS)
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402
import serve_web  # noqa: E402
from waiting import wait_until  # noqa: E402

INDEX = b"<!doctype html><title>fixture</title>"
WASM = b"\0asm\1\0\0\0" + bytes(range(256)) * 8
WASM_GZ = gzip.compress(WASM, mtime=0)
BROTLI_WASM = b"stands in for app.wasm in brotli"


def make_fixture(top):
    """page/ to serve and outside/ beside it, which nothing may reach."""
    page, outside = os.path.join(top, "page"), os.path.join(top, "outside")
    os.makedirs(os.path.join(page, "docs"))
    os.makedirs(os.path.join(page, "book"))
    os.makedirs(outside)
    files = {
        "index.html": INDEX, "index.html.gz": gzip.compress(INDEX),
        "app.wasm": WASM, "app.wasm.gz": WASM_GZ, "app.wasm.br": BROTLI_WASM,
        "only.js": b"let a = 1;\n" * 50, "only.js.gz": gzip.compress(b"let a = 1;\n" * 50),
        "data.xyz": b"?", "empty.txt": b"",
        "docs/note.txt": b"a note", "book/index.html": b"<title>book</title>",
        "leak.js": b"let b = 2;\n",
    }
    for name, data in files.items():
        with open(os.path.join(page, name), "wb") as f:
            f.write(data)
    with open(os.path.join(outside, "secret.txt"), "wb") as f:
        f.write(b"secret")
    with open(os.path.join(outside, "secret.gz"), "wb") as f:
        f.write(gzip.compress(b"secret"))
    os.symlink("index.html", os.path.join(page, "inside.html"))
    os.symlink(os.path.join(outside, "secret.txt"), os.path.join(page, "out.txt"))
    os.symlink("../outside", os.path.join(page, "outdir"))
    os.symlink(os.path.join(outside, "secret.gz"), os.path.join(page, "leak.js.gz"))
    os.symlink("/dev/zero", os.path.join(page, "zero"))
    os.mkfifo(os.path.join(page, "pipe"))
    return page


class Response:
    def __init__(self, r, body):
        self.status, self.headers, self.body = r.status, r.headers, body

    def header(self, name):
        return self.headers.get(name)


def read_response(sock, method="GET"):
    r = http.client.HTTPResponse(sock, method=method)
    r.begin()
    return Response(r, r.read())


def exchange(port, raw, timeout=10):
    """Sends raw (bytes) on a new connection; the response."""
    with socket.create_connection(("127.0.0.1", port), timeout=timeout) as s:
        s.sendall(raw)
        return read_response(s, raw.split(b" ", 1)[0].decode())


def request(port, path, method="GET", host=None, headers=()):
    lines = [f"{method} {path} HTTP/1.1", f"Host: {host or f'127.0.0.1:{port}'}", *headers, "Connection: close"]
    return ("\r\n".join(lines) + "\r\n\r\n").encode("latin-1")


def closed_by_server(sock):
    """Whether the server closed sock (its reads end), after any answer."""
    try:
        while sock.recv(65536):
            pass
        return True
    except ConnectionResetError:
        return True


class ServerCase(unittest.TestCase):
    """A fixture folder served in this process; every response must carry
    the security headers, and the server must report nothing."""

    server_options = {}

    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory(prefix="himando-serve-")
        cls.page = make_fixture(cls.tmp.name)
        cls.reported = []
        cls.saved_report, serve_web.report = serve_web.report, cls.reported.append
        cls.saved_hook, threading.excepthook = threading.excepthook, lambda args: cls.reported.append(args)
        cls.server = serve_web.Server(cls.page, **cls.server_options).__enter__()
        cls.port = cls.server.port

    @classmethod
    def tearDownClass(cls):
        cls.server.__exit__(None, None, None)
        serve_web.report, threading.excepthook = cls.saved_report, cls.saved_hook
        cls.tmp.cleanup()

    def tearDown(self):
        self.assertEqual(self.reported, [])

    def assert_secure(self, r):
        self.assertEqual(r.header("X-Content-Type-Options"), "nosniff")
        self.assertEqual(r.header("Referrer-Policy"), "no-referrer")
        csp = r.header("Content-Security-Policy") or ""
        self.assertIn("default-src 'self'", csp)
        self.assertIn("'wasm-unsafe-eval'", csp)

    def fetch(self, path, method="GET", host=None, headers=()):
        r = exchange(self.port, request(self.port, path, method, host, headers))
        self.assert_secure(r)
        return r

    def send(self, raw):
        r = exchange(self.port, raw)
        self.assert_secure(r)
        return r


class Paths(ServerCase):
    def test_files_are_served_with_their_types(self):
        for path, body, kind in [
            ("/", INDEX, "text/html; charset=utf-8"),
            ("/index.html", INDEX, "text/html; charset=utf-8"),
            ("/index.html?v=3#top", INDEX, "text/html; charset=utf-8"),
            ("/app.wasm", WASM, "application/wasm"),
            ("/only.js", b"let a = 1;\n" * 50, "text/javascript"),
            ("/data.xyz", b"?", "application/octet-stream"),
            ("/empty.txt", b"", "text/plain; charset=utf-8"),
            ("/book/", b"<title>book</title>", "text/html; charset=utf-8"),
            ("/docs/note.txt", b"a note", "text/plain; charset=utf-8"),
            ("/docs//note.txt", b"a note", "text/plain; charset=utf-8"),
            ("/%69ndex.html", INDEX, "text/html; charset=utf-8"),
            ("/inside.html", INDEX, "text/html; charset=utf-8"),
        ]:
            with self.subTest(path):
                r = self.fetch(path)
                self.assertEqual((r.status, r.body, r.header("Content-Type")), (200, body, kind))
                self.assertEqual(r.header("Content-Length"), str(len(body)))

    def test_a_head_request_has_the_headers_and_no_body(self):
        r = self.fetch("/app.wasm", method="HEAD")
        self.assertEqual((r.status, r.body), (200, b""))
        self.assertEqual(r.header("Content-Length"), str(len(WASM)))

    def test_no_listing_nothing_outside_and_nothing_but_regular_files(self):
        for path in ["/docs/", "/docs", "/outdir/", "/outdir/secret.txt", "/out.txt", "/zero", "/pipe",
                     "/missing", "/index.html/", "/book/missing"]:
            with self.subTest(path):
                r = self.fetch(path)
                self.assertEqual(r.status, 404)
                self.assertNotIn(b"note.txt", r.body)
                self.assertNotIn(b"secret", r.body)

    def test_a_folder_without_its_slash_is_redirected_to_it(self):
        r = self.fetch("/book?x")
        self.assertEqual((r.status, r.header("Location")), (301, "/book/"))

    def test_a_nul_or_a_malformed_path_is_answered_400(self):
        for target in [b"/%00", b"/index.html%00.png", b"/index.html\0", b"/%zz", b"/%4", b"/%C3%28",
                       b"/%0a", b"/a/../index.html", b"/./index.html", b"/%2e%2e/outside/secret.txt",
                       b"/docs/%2E%2E/index.html", b"index.html", b"*", b"http://127.0.0.1/index.html",
                       b"/\x7f", b"/caf\xe9", b"/\x01"]:
            with self.subTest(target):
                r = self.send(b"GET " + target + b" HTTP/1.1\r\nHost: 127.0.0.1:%d\r\n\r\n" % self.port)
                self.assertEqual(r.status, 400)
                self.assertEqual(r.header("Connection"), "close")


class Hosts(ServerCase):
    def test_only_the_loopback_names_with_the_port_are_served(self):
        port = self.port
        for host, status in [
            (f"127.0.0.1:{port}", 200), (f"localhost:{port}", 200), (f"[::1]:{port}", 200),
            (f"LocalHost:{port}", 200),
            ("attacker.example", 421), (f"attacker.example:{port}", 421), (f"himando.localhost:{port}", 421),
            (f"localhost.:{port}", 421), ("127.0.0.1", 421), ("localhost", 421), (f"127.0.0.1:{port + 1}", 421),
            (f"127.0.0.2:{port}", 421), (f"[::1]:{port}0", 421),
        ]:
            with self.subTest(host):
                self.assertEqual(self.fetch("/", host=host).status, status)

    def test_none_or_two_host_headers_are_answered_400(self):
        self.assertEqual(self.send(b"GET / HTTP/1.1\r\n\r\n").status, 400)
        self.assertEqual(self.send(b"GET / HTTP/1.0\r\n\r\n").status, 400)
        two = b"GET / HTTP/1.1\r\nHost: 127.0.0.1:%d\r\nHost: attacker.example\r\n\r\n" % self.port
        self.assertEqual(self.send(two).status, 400)


class Encodings(ServerCase):
    def test_the_precompressed_file_goes_to_a_browser_that_takes_it(self):
        for accept, encoding in [
            (None, None), ("gzip", "gzip"), ("br", "br"), ("gzip, deflate, br", "br"), ("br;q=0, gzip", "gzip"),
            ("gzip;q=0.5, br;q=0.1", "br"), ("*", "br"), ("*, br;q=0", "gzip"), ("gzip;q=0", None),
            ("identity", None), ("deflate", None), ("GZIP", "gzip"), ("gzip;q=x", None),
        ]:
            with self.subTest(accept):
                r = self.fetch("/app.wasm", headers=[f"Accept-Encoding: {accept}"] if accept else [])
                body = {None: WASM, "gzip": WASM_GZ, "br": BROTLI_WASM}[encoding]
                self.assertEqual((r.status, r.header("Content-Encoding"), r.body), (200, encoding, body))
                self.assertEqual(r.header("Content-Type"), "application/wasm")
                self.assertEqual(r.header("Content-Length"), str(len(body)))
                self.assertEqual(r.header("Vary"), "Accept-Encoding")

    def test_gzip_only_where_there_is_no_brotli_and_nothing_from_outside(self):
        r = self.fetch("/only.js", headers=["Accept-Encoding: br, gzip"])
        self.assertEqual(r.header("Content-Encoding"), "gzip")
        self.assertEqual(gzip.decompress(r.body), b"let a = 1;\n" * 50)
        self.assertEqual(r.header("Content-Type"), "text/javascript")
        # leak.js.gz is a symlink out of the folder: leak.js itself goes out.
        r = self.fetch("/leak.js", headers=["Accept-Encoding: gzip"])
        self.assertEqual((r.header("Content-Encoding"), r.body), (None, b"let b = 2;\n"))
        self.assertIsNone(r.header("Vary"))
        r = self.fetch("/", headers=["Accept-Encoding: gzip"])
        self.assertEqual(gzip.decompress(r.body), INDEX)
        self.assertEqual(r.header("Content-Type"), "text/html; charset=utf-8")

    def test_a_browser_revalidates_with_the_etag_or_the_date(self):
        plain = self.fetch("/app.wasm")
        packed = self.fetch("/app.wasm", headers=["Accept-Encoding: gzip"])
        for r in (plain, packed):
            self.assertEqual(r.header("Cache-Control"), "no-cache")
            self.assertRegex(r.header("ETag"), r'^"[^"]+"$')
            self.assertIsNotNone(r.header("Last-Modified"))
        self.assertNotEqual(plain.header("ETag"), packed.header("ETag"))
        for headers, status in [
            ([f"If-None-Match: {plain.header('ETag')}"], 304),
            ([f"If-None-Match: \"other\", W/{plain.header('ETag')}"], 304),
            (["If-None-Match: *"], 304),
            ([f"If-None-Match: {packed.header('ETag')}"], 200),
            ([f"If-None-Match: {packed.header('ETag')}", "Accept-Encoding: gzip"], 304),
            ([f"If-Modified-Since: {plain.header('Last-Modified')}"], 304),
            (["If-Modified-Since: Thu, 01 Jan 1998 00:00:00 GMT"], 200),
            (["If-Modified-Since: yesterday"], 200),
            # An ETag decides when both are given.
            (["If-None-Match: \"other\"", f"If-Modified-Since: {plain.header('Last-Modified')}"], 200),
        ]:
            with self.subTest(headers):
                r = self.fetch("/app.wasm", headers=headers)
                self.assertEqual(r.status, status)
                if status == 304:
                    self.assertEqual(r.body, b"")
                    self.assertEqual(r.header("Vary"), "Accept-Encoding")


class RequestDeadline(ServerCase):
    server_options = {"request_timeout": 0.3}

    def test_an_idle_connection_is_closed_before_and_between_requests(self):
        with socket.create_connection(("127.0.0.1", self.port), timeout=10) as s:
            self.assertTrue(closed_by_server(s))
        with socket.create_connection(("127.0.0.1", self.port), timeout=10) as s:
            # Kept alive for a second request, then closed when nothing follows.
            one = request(self.port, "/index.html").replace(b"Connection: close\r\n", b"")
            s.sendall(one)
            self.assertEqual(read_response(s).body, INDEX)
            s.sendall(one)
            self.assertEqual(read_response(s).body, INDEX)
            self.assertTrue(closed_by_server(s))

    def test_a_request_that_drips_is_closed_at_the_deadline_however_often_bytes_come(self):
        # A byte every 50 ms: the request would be whole after 4 s.
        whole = request(self.port, "/index.html")
        with socket.create_connection(("127.0.0.1", self.port), timeout=10) as s:
            sent = 0
            try:
                while sent < len(whole):
                    s.sendall(whole[sent:sent + 1])
                    sent += 1
                    if select.select([s], [], [], 0.05)[0]:
                        break
                answer = s.recv(65536)
            except ConnectionError:
                answer = b""
            self.assertLess(sent, len(whole), "the server took the whole request")
            self.assertEqual(answer, b"")

    def test_two_requests_sent_at_once_are_both_answered(self):
        one = request(self.port, "/index.html").replace(b"Connection: close\r\n", b"")
        with socket.create_connection(("127.0.0.1", self.port), timeout=10) as s:
            s.sendall(one + request(self.port, "/docs/note.txt"))
            self.assertEqual(read_response(s).body, INDEX)
            self.assertEqual(read_response(s).body, b"a note")
            self.assertTrue(closed_by_server(s))


class Versions(ServerCase):
    def test_only_http_1_is_spoken_and_anything_else_is_answered_with_headers(self):
        host = b"Host: 127.0.0.1:%d\r\n\r\n" % self.port
        for line, status in [
            (b"GET / HTTP/1.1", 200), (b"GET / HTTP/1.0", 200), (b"GET / HTTP/1.2", 200),
            (b"GET / HTTP/2.0", 505), (b"GET / HTTP/3", 505), (b"GET / HTTP/0.9", 505), (b"GET / HTTP/12.3", 505),
            (b"GET /", 400), (b"GET / FTP/1.1", 400), (b"GET / HTTP/x", 400), (b"GET / HTTP/1.1 again", 400),
            (b"GET", 400),
        ]:
            with self.subTest(line):
                r = self.send(line + b"\r\n" + host)
                self.assertEqual(r.status, status)
                if status != 200:
                    self.assertEqual(r.header("Connection"), "close")
                    self.assertEqual(r.header("Content-Type"), "text/html;charset=utf-8")

    def test_a_request_whose_headers_never_end_is_answered_431(self):
        # One byte past the bound: all of it is read before the answer, which
        # a reset for unread bytes would otherwise overtake.
        start = b"GET / HTTP/1.1\r\nHost: 127.0.0.1:%d\r\nX-Long: " % self.port
        r = self.send(start + b"a" * (serve_web.HEAD_LIMIT + 1 - len(start)))
        self.assertEqual((r.status, r.header("Connection")), (431, "close"))


class Bounds(ServerCase):
    server_options = {"max_connections": 2, "max_waiting": 3, "send_timeout": 60, "request_timeout": 60}

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        # Far more than a connection's buffers hold: its answer waits for a reader.
        with open(os.path.join(cls.page, "big.bin"), "wb") as f:
            f.truncate(256 << 20)

    def test_past_the_waiting_bound_the_connection_that_waited_longest_is_closed(self):
        held = [socket.create_connection(("127.0.0.1", self.port), timeout=10) for _ in range(3)]
        try:
            # The fourth is read and answered; the first of the three goes.
            self.assertEqual(self.fetch("/").status, 200)
            self.assertTrue(closed_by_server(held[0]))
            held[1].sendall(request(self.port, "/index.html"))
            self.assertEqual(read_response(held[1]).body, INDEX)
        finally:
            for s in held:
                s.close()

    def test_past_the_bound_of_answers_a_request_is_answered_503_until_one_ends(self):
        readers = [socket.create_connection(("127.0.0.1", self.port), timeout=10) for _ in range(2)]
        try:
            for s in readers:
                s.sendall(request(self.port, "/big.bin"))
                head = b""
                while b"\r\n\r\n" not in head:
                    head += s.recv(4096)
                self.assertTrue(head.startswith(b"HTTP/1.1 200 "), head[:40])
            # Both answers wait for readers that do not read.
            r = self.fetch("/")
            self.assertEqual((r.status, r.header("Retry-After"), r.header("Connection")), (503, "1", "close"))
            readers[0].close()
            wait_until(lambda: self.fetch("/").status == 200, "an answer's thread free again")
        finally:
            for s in readers:
                s.close()
            # The next test starts with every answer's thread free.
            wait_until(lambda: self.server.httpd.answering == 0, "the answers' threads free")


class Flood(threading.Thread):
    """count connections to port, each opened again as soon as the server
    closes it, for as long as the flood lasts; with drip, each sends a byte
    of a request that never ends every drip seconds, else nothing."""

    def __init__(self, port, count, drip=None):
        super().__init__(daemon=True)
        self.port, self.count, self.drip = port, count, drip
        self.ending = threading.Event()
        self.connected = 0  # connections open at once, at the most
        self.closed = 0  # how many of them the server closed

    def __enter__(self):
        self.start()
        return self

    def __exit__(self, *exc):
        self.ending.set()
        self.join(20)

    def run(self):
        held, begun = [], set()
        next_drip = time.monotonic()
        while not self.ending.is_set():
            while len(held) < self.count:
                try:
                    held.append(socket.create_connection(("127.0.0.1", self.port), timeout=10))
                except OSError:
                    break
            self.connected = max(self.connected, len(held))
            if self.drip and time.monotonic() >= next_drip:
                next_drip = time.monotonic() + self.drip
                for s in held:
                    try:
                        # "Gaaaa..." (never a whole line)
                        s.send(b"a" if s in begun else b"G")
                        begun.add(s)
                    except OSError:
                        pass
            for s in select.select(held, [], [], 0.02)[0]:
                try:
                    data = s.recv(65536)
                except OSError:
                    data = b""
                if not data:
                    s.close()
                    held.remove(s)
                    begun.discard(s)
                    self.closed += 1
        for s in held:
            s.close()


class Floods(ServerCase):
    """The user's own requests are answered while another program, or a page
    in a browser, keeps connections open to the server: each flood bounded,
    on loopback. The server closes the flood's connections after a second
    here, so that they are opened again and again within the test."""

    server_options = {"request_timeout": 1.0}

    def assert_served_through(self, rounds_closed, rounds=3):
        """The user's requests get 200 once the flood holds its connections,
        and again after each time the server closed them and they came back."""
        for n in range(rounds):
            r = self.fetch("/index.html")
            self.assertEqual((r.status, r.body), (200, INDEX), f"request {n + 1} of {rounds}")
            wait_until(lambda: rounds_closed() >= n + 1, f"round {n + 1} of the flood closed")

    def test_64_connections_that_drip_a_byte_at_a_time(self):
        with Flood(self.port, 64, drip=0.2) as flood:
            wait_until(lambda: flood.connected == 64, "the flood's connections")
            self.assert_served_through(lambda: flood.closed // 64)

    def test_64_idle_connections_opened_again_as_soon_as_closed(self):
        with Flood(self.port, 64) as flood:
            wait_until(lambda: flood.connected == 64, "the flood's connections")
            self.assert_served_through(lambda: flood.closed // 64)

    @unittest.skipUnless(harness.chromium_available(), "Chromium is not installed (tools/deps.sh --test)")
    def test_a_page_elsewhere_that_preconnects_to_80_names_of_the_server_each_second(self):
        # An ordinary page, served by another server on another loopback port.
        with tempfile.TemporaryDirectory(prefix="himando-elsewhere-") as folder:
            with open(os.path.join(folder, "flood.html"), "w", encoding="utf-8") as f:
                f.write(PRECONNECT_FLOOD)
            elsewhere = http.server.ThreadingHTTPServer(
                ("127.0.0.1", 0), functools.partial(QuietFiles, directory=folder))
            threading.Thread(target=elsewhere.serve_forever, daemon=True).start()
            driver = harness.make_driver()
            try:
                driver.get(f"http://127.0.0.1:{elsewhere.server_address[1]}/flood.html?port={self.port}")
                rounds = lambda: driver.execute_script("return window.rounds")  # noqa: E731
                for n in range(3):
                    wait_until(lambda: established_to(self.port) >= 64, "the page's connections")
                    r = self.fetch("/index.html")
                    self.assertEqual((r.status, r.body), (200, INDEX), f"request {n + 1} of 3")
                    seen = rounds()
                    wait_until(lambda: rounds() > seen, "the page's next round")
            finally:
                driver.quit()
                elsewhere.shutdown()
                elsewhere.server_close()


# Every second, 80 names of the server under attack to connect to (each
# *.localhost is loopback to the browser), for 30 s at most.
PRECONNECT_FLOOD = """<!doctype html><title>elsewhere</title>
<script>
const port = new URLSearchParams(location.search).get("port");
window.rounds = 0;
function flood() {
  for (let i = 0; i < 80; i++) {
    const link = document.createElement("link");
    link.rel = "preconnect";
    link.href = `http://r${window.rounds}h${i}.localhost:${port}`;
    document.head.append(link);
  }
  if (++window.rounds < 30) setTimeout(flood, 1000);
}
flood();
</script>
"""


class QuietFiles(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def established_to(port):
    """How many connections to 127.0.0.1:port are open (on the server's side,
    taken or not)."""
    count = 0
    with open("/proc/net/tcp") as f:
        for line in f.readlines()[1:]:
            fields = line.split()
            if fields[3] == "01" and int(fields[1].split(":")[1], 16) == port:
                count += 1
    return count


def run_server(*args, stdout=subprocess.PIPE, preamble=""):
    """serve_web.py as ./run --web starts it, or preamble then its Server."""
    if preamble:
        code = (f"import os, resource, sys\nsys.path.insert(0, {TOOLS!r})\nimport serve_web\n{preamble}")
        command = [sys.executable, "-c", code, *args]
    else:
        command = [sys.executable, SERVE_WEB, *args]
    return subprocess.Popen(command, stdout=stdout, stderr=subprocess.PIPE, stdin=subprocess.DEVNULL, text=True)


def stop(proc, sig=signal.SIGKILL):
    """Stops proc with sig; its standard error."""
    if proc.poll() is None:
        proc.send_signal(sig)
    try:
        _, err = proc.communicate(timeout=20)
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()
    return err


class OutOfFiles(unittest.TestCase):
    """The server's process at a low open-file limit: a connection it has no
    descriptor for is answered 503 at once (a server whose accept() fails on
    the same waiting connection again and again answers no one)."""

    def test_at_the_open_file_limit_connections_are_answered_503_and_served_again_after(self):
        with tempfile.TemporaryDirectory(prefix="himando-serve-") as tmp:
            page = make_fixture(tmp)
            # Room for the server's own descriptors and a few connections.
            server = run_server(page, preamble="""
server = serve_web.Server(sys.argv[1], request_timeout=60)
fds = len(os.listdir("/proc/self/fd"))
resource.setrlimit(resource.RLIMIT_NOFILE, (fds + 5, resource.getrlimit(resource.RLIMIT_NOFILE)[1]))
print(server.url, flush=True)
server.httpd.serve_forever()
""")
            held, err = [], None
            try:
                port = int(re.search(r":(\d+)/", server.stdout.readline()).group(1))
                held = [socket.create_connection(("127.0.0.1", port), timeout=10) for _ in range(12)]
                r = exchange(port, request(port, "/index.html"))
                self.assertEqual((r.status, r.header("Retry-After")), (503, "1"))
                # A connection taken before the limit cannot open the file now.
                held[0].sendall(request(port, "/index.html"))
                self.assertEqual(read_response(held[0]).status, 503)
                for s in held:
                    s.close()
                wait_until(lambda: exchange(port, request(port, "/index.html")).status == 200,
                           "the page once the connections closed")
                self.assertIsNone(server.poll())
            finally:
                for s in held:
                    s.close()
                err = stop(server)
            self.assertEqual(err, "")


class CommandLine(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory(prefix="himando-serve-")
        cls.page = make_fixture(cls.tmp.name)

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def one_line_failure(self, proc, status):
        _, err = proc.communicate(timeout=20)
        self.assertEqual(proc.returncode, status, err)
        self.assertRegex(err, r"^himando: [^\n]+\n$")
        return err

    def test_port_takes_the_port_and_without_it_a_free_one_until_ctrl_c(self):
        with socket.socket() as s:
            s.bind(("127.0.0.1", 0))
            port = s.getsockname()[1]
        for args in (["--port", str(port)], [f"--port={port}"], []):
            with self.subTest(args):
                server = run_server(self.page, *args)
                err = None
                try:
                    line = server.stdout.readline()
                    url = re.fullmatch(r"himando: open http://127\.0\.0\.1:(\d+)/ in a browser .*\n", line)
                    self.assertIsNotNone(url, line)
                    if args:
                        self.assertEqual(int(url.group(1)), port)
                    self.assertEqual(exchange(int(url.group(1)), request(int(url.group(1)), "/")).body, INDEX)
                finally:
                    err = stop(server, signal.SIGINT)
                self.assertEqual((server.returncode, err), (130, ""))

    def test_a_port_in_use_is_one_line(self):
        with socket.socket() as s:
            s.bind(("127.0.0.1", 0))
            s.listen()
            port = s.getsockname()[1]
            err = self.one_line_failure(run_server(self.page, "--port", str(port)), 1)
            self.assertIn(f"port {port} is in use", err)

    def test_bad_arguments_are_one_line(self):
        for args in (["--port"], ["--port", "x"], ["--port", "0"], ["--port", "65536"], ["--port", "-1"],
                     ["--hurry"], ["two", "folders"]):
            with self.subTest(args):
                self.one_line_failure(run_server(self.page, *args), 2)
        self.assertIn("no page in", self.one_line_failure(run_server(os.path.join(self.page, "docs")), 1))

    def test_an_unwritable_standard_output_is_one_line(self):
        with open("/dev/full", "w") as full:
            err = self.one_line_failure(run_server(self.page, stdout=full), 1)
        self.assertIn("standard output", err)
        self.assertIn("No space left on device", err)


if __name__ == "__main__":
    unittest.main(verbosity=2)
