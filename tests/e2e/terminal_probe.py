#!/usr/bin/env python3
"""The start's question to the terminal, asked of fake terminals on a pty.

Each fake answers the probe the way one terminal does (or late, or never);
himando must end with the right painter (its HIMANDO_PRESENT_LOG says which),
with nothing typed into the program but the one key the test types (its
--record file says what the program got), and no reply echoed back to the
screen. Needs HIMANDO.
"""
import fcntl
import os
import pty
import select
import signal
import struct
import tempfile
import termios
import time

from e2e_common import HIMANDO, check, equal, finish

DA1 = b"\x1b[c"
VT340 = b"\x1b[?1;0;1024S\x1b[?2;0;1000;832S\x1b[?63;1;2;4;6;9;15;16;22;28c"
# with allowWindowOps, the window's and a cell's pixels too
VT340_SIZES = b"\x1b[?1;0;1024S\x1b[?2;0;1000;832S\x1b[4;832;1320t\x1b[6;13;6t\x1b[?63;1;2;4;6;9;15;16;22;28c"
KITTY = b"\x1b_Gi=31;OK\x1b\\\x1b[?62;c"

# name: (environment, the replies to the probe, when they come (s), the
# painter expected); the terminal is 220 x 64 cells of 6 x 13 pixels unless
# SIZES says otherwise
SIZES = {"xterm as a VT340, too small": (24, 80, 480, 312)}
SAID = {"xterm as a VT340, too small": b"480x312 pixels do not hold the 640x400 picture"}
FAKES = {
    # xterm as Debian starts it: no sixel, the pixel sizes not answered
    "xterm": ({}, b"\x1b[?1;3S\x1b[?2;3S\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c", 0, "cells"),
    "xterm as a VT340": ({}, VT340, 0, "sixel"),
    "xterm as a VT340, too small": ({}, VT340, 0, "cells"),
    "xterm as a VT340, allowWindowOps": ({}, VT340_SIZES, 0, "sixel"),
    "kitty": ({"TERM": "xterm-kitty"}, KITTY, 0, "kitty"),
    # tmux 3.3a answers DA1 itself, and passes neither kitty's query nor
    # sixel on
    "tmux 3.3a": ({"TERM": "tmux-256color", "TMUX": "/tmp/tmux-0/default,1,0"}, b"\x1b[?1;2c", 0, "cells"),
    "xterm as a VT340 that answers after a second": ({}, VT340_SIZES, 1.0, "cells"),
    "kitty answering after a second": ({"TERM": "xterm-kitty"}, KITTY, 1.0, "cells"),
    "a terminal that never answers": ({}, b"", None, "cells"),
}


def run(name, env_extra, replies, delay, painter):
    work = tempfile.mkdtemp()
    log, record = os.path.join(work, "present.log"), os.path.join(work, "keys.txt")
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "LANG": "C.UTF-8", "TERM": "xterm-256color",
           "HIMANDO_PRESENT_LOG": log}
    for v in ("ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"):
        if v in os.environ:
            env[v] = os.environ[v]
    env.update(env_extra)
    pid, fd = pty.fork()
    if pid == 0:
        # 220 x 64 cells of 6 x 13 pixels, as xterm's window tells the kernel
        fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", *SIZES.get(name, (64, 220, 1320, 832))))
        os.execve(HIMANDO, [HIMANDO, "--tty", "--mute", "--record", record], env)
    out = b""
    asked_at = answered = None
    typed = False
    status = None
    deadline = time.monotonic() + 60
    while time.monotonic() < deadline:
        now = time.monotonic()
        if asked_at is not None and not answered and delay is not None and now >= asked_at + delay:
            os.write(fd, replies)
            answered = now
        # the key once the run has drawn its first picture, and the late
        # replies (if any) are in
        if not typed and os.path.exists(log) and os.path.getsize(log) > 0 and (delay is None or answered):
            if delay is None or now >= answered + 0.5:
                os.write(fd, b"2")
                typed = True
        r, _, _ = select.select([fd], [], [], 0.05)
        if r:
            try:
                data = os.read(fd, 65536)
            except OSError:
                data = b""
            if not data:  # the pty closed: himando has ended
                _, status = os.waitpid(pid, 0)
                break
            out += data
            if asked_at is None and DA1 in out:
                asked_at = time.monotonic()
        done, st = os.waitpid(pid, os.WNOHANG)
        if done:
            status = st
            break
    if status is None:
        os.kill(pid, signal.SIGKILL)
        _, status = os.waitpid(pid, 0)
        check(False, f"{name}: himando did not end")
        return
    equal(os.waitstatus_to_exitcode(status), 0, f"{name}: exit status")
    check(asked_at is not None, f"{name}: the terminal was not asked")
    with open(log) as f:
        painters = {line.split()[1] for line in f}
    equal(painters, {painter}, f"{name}: painters")
    with open(record) as f:
        tokens = [t for line in f if not line.startswith("#") for t in line.split() if not t.startswith("+")]
    if "snap" in tokens:  # the recording's last snapshot
        tokens = tokens[:tokens.index("snap")]
    equal(tokens, ["2"], f"{name}: the keys the program got")
    if name in SAID:
        check(SAID[name] in out, f"{name}: no line saying why the picture is not shown")
    for reply in (b"1024S", b"i=31;OK", b"62;c", b"1;2c", b"22;28c"):
        check(reply not in out, f"{name}: {reply!r} came back to the screen")


def main():
    for name, (env, replies, delay, painter) in FAKES.items():
        run(name, env, replies, delay, painter)
    finish()


if __name__ == "__main__":
    main()
