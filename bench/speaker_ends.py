#!/usr/bin/env python3
"""The speaker at the two ends of a terminal run.

usage: speaker_ends.py HIMANDO [ROUNDS] [HIMANDO_ARGS...]

Each round starts `HIMANDO --tty` on a pseudo-terminal of its own (80x25,
answering DA1 at once as plain xterm does), noting the moment just before.

- Start -> first sample of the title's jingle, with SDL's disk audio driver
  writing a file: the jingle is the first thing the speaker plays, from
  machine time 0; the moment its first sounding sample plays is read off
  the file as beep_latency.py reads it (the file's opening, the driver's
  pace). The round ends with Ctrl+C.
- The end after the farewell, with ALSA's null device (SDL's ALSA driver,
  whose hot-plug thread SDL joins when its audio is shut down): 2 at the
  menu shows the farewell box and plays the falling jingle (23 tones of
  60 ms, 1380 ms), then the program ends; from the box's first byte to the
  end of the process, less the jingle's 1380 ms: what the run's end waits
  for once the program is done (its last tones' play-out included).

Prints markdown rows: medians over the rounds.
"""
import os
import pty
import select
import statistics
import sys
import tempfile
import time

from beep_latency import Recorder

DA1_ANSWER = b"\033[?64;1;2;6;9;15;16;17;18;21;22;28c"
MENU = "肥満度チェック　ムニローくんメニュー".encode()
FAREWELL = "がんばってくださいね".encode()
JINGLE_MS = 23 * 60


class Tty:
    """himando on a pseudo-terminal: its output read as it comes, DA1 answered."""

    def __init__(self, himando, args, env):
        self.started = time.monotonic()
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.execve(himando, [himando, "--tty", *args], env)
        self.seen = b""
        self.status = None

    def read(self, seconds):
        """Reads for up to seconds; the time each read came, and False once the program has ended."""
        r, _, _ = select.select([self.fd], [], [], seconds)
        if not r:
            return True
        try:
            data = os.read(self.fd, 65536)
        except OSError:
            return False
        if not data:
            return False
        self.seen += data
        if b"\033[c" in self.seen[-64:] or b"\033[0c" in self.seen[-64:]:
            os.write(self.fd, DA1_ANSWER)
            self.seen = self.seen.replace(b"\033[c", b"").replace(b"\033[0c", b"")
        return True

    def until(self, text, seconds=10):
        """When text first came, or None."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if not self.read(0.05):
                return None
            if text in self.seen:
                return time.monotonic()
        return None

    def end(self, seconds=15):
        """Waits for the end of the process; when it came, or None."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            if pid:
                self.status = status
                return time.monotonic()
            self.read(0.001)
        return None

    def close(self):
        if self.status is None:
            try:
                os.kill(self.pid, 9)
                os.waitpid(self.pid, 0)
            except (ProcessLookupError, ChildProcessError):
                pass
        os.close(self.fd)


def first_tone(himando, args, work, i):
    audio = os.path.join(work, f"audio{i}.raw")
    rec = Recorder(audio)
    rec.start()
    env = dict(os.environ, SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=audio, TERM="xterm-256color",
               LANG="C.UTF-8")
    tty = Tty(himando, args, env)
    first = None
    while time.monotonic() < tty.started + 10 and first is None:
        if not tty.read(0.05):
            break
        if time.monotonic() > tty.started + 0.5:
            first = rec.first_sound_after(tty.started)
    os.write(tty.fd, b"\003")
    tty.end()
    tty.close()
    return None if first is None else (first - tty.started) * 1000


def farewell_end(himando, args, work):
    conf = os.path.join(work, "device.conf")
    with open(conf, "w") as f:
        f.write("pcm.!default { type null }\nctl.!default { type hw card 0 }\n")
    env = dict(os.environ, ALSA_CONFIG_PATH=f"/usr/share/alsa/alsa.conf:{conf}", TERM="xterm-256color",
               LANG="C.UTF-8")
    env.pop("SDL_AUDIODRIVER", None)
    tty = Tty(himando, args, env)
    result = None
    if tty.until(MENU) is not None:
        time.sleep(0.5)  # the device at rest
        tty.seen = b""
        os.write(tty.fd, b"2")
        shown = tty.until(FAREWELL)
        ended = tty.end() if shown is not None else None
        if ended is not None:
            result = (ended - shown) * 1000 - JINGLE_MS
    tty.close()
    return result


def row(name, got, rounds):
    got = [t for t in got if t is not None]
    if not got:
        return f"| {name} | not seen |"
    missed = rounds - len(got)
    note = f"; {missed} not seen" if missed else ""
    return (f"| {name} | median {statistics.median(got):.1f} ms, min {min(got):.1f}, max {max(got):.1f} "
            f"({len(got)} runs{note}) |")


def main(argv):
    himando = os.path.realpath(argv[1])
    rounds = int(argv[2]) if len(argv) > 2 else 10
    args = argv[3:]
    work = tempfile.mkdtemp(prefix="himando-speaker-ends-")
    print(row("terminal: start → first sample of the title's jingle (disk driver)",
              [first_tone(himando, args, work, i) for i in range(rounds)], rounds))
    print(row("terminal: the end after the farewell, less its jingle (ALSA's null device)",
              [farewell_end(himando, args, work) for _ in range(rounds)], rounds))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
