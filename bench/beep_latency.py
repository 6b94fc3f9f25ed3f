#!/usr/bin/env python3
"""Key -> first sample of the error beep, and the audio path at the menu.

usage: beep_latency.py HIMANDO terminal|window [BEEPS]

Runs himando (in a tmux pane, or in a window on the X display of $DISPLAY
driven by xdotool) with SDL's disk audio driver writing a file. The driver
writes a buffer, then sleeps its length: sample i of the file plays at
(the moment the file was opened) + i / 48000, stretched by the driver's own
pace (its clock runs about 1 % slow), which the file's growth tells. A
watcher polls the file's size: it tells each (re)opening (the file starts
again: the device opens afresh for each sequence of tones) and the growth. At the height prompt, "100" and RETURN are typed BEEPS times
(a height out of range: the error beep), a second apart; for each, the time
from sending RETURN to the first sounding sample after it. Before that, at
the menu after the title jingle, the threads of the audio path (SDL's audio
and hot-plug threads, ours) and the context switches of the whole process
over a few seconds.

Prints markdown table rows.
"""
import os
import statistics
import subprocess
import sys
import tempfile
import threading
import time

RATE = 48000


class Recorder(threading.Thread):
    """Watches the driver's file: when it is (re)created (opened: the device's
    sample 0 is written at once) and when it grows (the driver's stdio buffer
    written out), to tell when each sample of it plays."""

    def __init__(self, path):
        super().__init__(daemon=True)
        self.path = path
        self.lock = threading.Lock()
        self.opens = []  # times the file was created or truncated
        self.growth = []  # (time, size)

    def run(self):
        last = None
        while True:
            try:
                size = os.stat(self.path).st_size
            except FileNotFoundError:
                size = None
            t = time.monotonic()
            if size is not None and size != last:
                with self.lock:
                    if last is None or size < last:
                        self.opens.append(t)
                    if size > 0:
                        self.growth.append((t, size))
                last = size
            time.sleep(0.0003)

    def first_sound_after(self, t0):
        """When the first sounding sample that plays after t0 played."""
        with self.lock:
            opens = list(self.opens)
            growth = list(self.growth)
        if not opens:
            return None
        t_open = opens[-1]
        with open(self.path, "rb") as f:
            data = f.read()
        # The driver's pace: samples written against time, from the last time
        # its buffer was written out in this session (its clock runs slow).
        points = [(t, s) for t, s in growth if t > t_open and s % 4096 == 0]
        pace = 1.0
        if points:
            t, s = points[-1]
            pace = max(1.0, (t - t_open) / (s / 2 / RATE))
        samples = memoryview(data[: len(data) // 2 * 2]).cast("h")
        start = max(0, int((t0 - t_open) / pace * RATE))
        for i in range(start, len(samples)):
            if samples[i]:
                return t_open + i / RATE * pace
        return None


def task_names(pid):
    names = []
    for tid in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{tid}/comm") as f:
                names.append(f.read().strip())
        except OSError:
            pass
    return names


AUDIO = ("SDLAudio", "SDLHotplug", "himando-audio")


def switches(pid, only_audio=False):
    """Context switches so far of the process's threads (or its audio threads)."""
    total = 0
    for tid in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{tid}/comm") as f:
                if only_audio and not f.read().strip().startswith(AUDIO):
                    continue
            with open(f"/proc/{pid}/task/{tid}/status") as f:
                for line in f:
                    if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                        total += int(line.split()[1])
        except OSError:
            pass
    return total


def children(pid):
    kids = []
    try:
        for tid in os.listdir(f"/proc/{pid}/task"):
            with open(f"/proc/{pid}/task/{tid}/children") as f:
                kids += [int(k) for k in f.read().split()]
    except OSError:
        pass
    return kids


def himando_below(pid):
    """The pid of the himando that pid is or started (its child, or further
    down), None while there is none: found by parent, so never another
    run's himando on a shared machine."""
    level = [pid]
    while level:
        for p in level:
            try:
                with open(f"/proc/{p}/comm") as f:
                    if f.read().strip() == "himando":
                        return p
            except OSError:
                pass
        level = [k for p in level for k in children(p)]
    return None


def audio_threads(pid):
    return [n for n in task_names(pid) if n.startswith(AUDIO)]


def main(argv):
    himando, host = argv[1], argv[2]
    beeps = int(argv[3]) if len(argv) > 3 else 10
    work = tempfile.mkdtemp(prefix="himando-beep-")
    audio_file = os.path.join(work, "audio.raw")
    rec = Recorder(audio_file)
    rec.start()
    env = dict(os.environ, SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=audio_file)
    session = f"himando-beep-{os.getpid()}"
    proc = None
    if host == "terminal":
        subprocess.run(["tmux", "-L", session, "new-session", "-d", "-x", "100", "-y", "30", "-s", session,
                        "env", "SDL_AUDIODRIVER=disk", f"SDL_DISKAUDIOFILE={audio_file}", himando, "--tty"], check=True)

        def send(*keys):
            subprocess.run(["tmux", "-L", session, "send-keys", "-t", session, *keys], check=True)

        enter = "Enter"
        pane = subprocess.run(["tmux", "-L", session, "display", "-p", "-t", session, "#{pane_pid}"],
                              capture_output=True, text=True, check=True).stdout.strip()
        pid = None
        for _ in range(100):
            pid = himando_below(int(pane))
            if pid:
                break
            time.sleep(0.05)
    else:
        proc = subprocess.Popen([himando, "--window", "--scale", "1"], env=env, stderr=subprocess.DEVNULL)
        pid = proc.pid
        wid = subprocess.run(["timeout", "20", "xdotool", "search", "--sync", "--onlyvisible", "--name", "^himando$"],
                             capture_output=True, text=True).stdout.split()[0]
        subprocess.run(["xdotool", "windowfocus", "--sync", wid], check=True)

        def send(*keys):
            subprocess.run(["xdotool", "key", *keys], check=True)

        enter = "Return"
    rows = []
    try:
        if pid is None:
            raise SystemExit("himando did not start")
        time.sleep(3.0)  # the title jingle, then the menu at rest
        threads = audio_threads(pid)
        s0, a0 = switches(pid), switches(pid, True)
        time.sleep(5.0)
        wakes = (switches(pid) - s0) / 5.0
        audio_wakes = max(0, switches(pid, True) - a0) / 5.0
        send("1")
        time.sleep(0.5)
        lat = []
        for _ in range(beeps):
            send("1", "0", "0")
            time.sleep(0.3)
            t0 = time.monotonic()
            send(enter)
            time.sleep(0.7)
            t1 = rec.first_sound_after(t0)
            if t1 is not None:
                lat.append((t1 - t0) * 1000)
        if len(lat) < beeps:
            print(f"warning: {beeps - len(lat)} beep(s) not heard", file=sys.stderr)
        if lat:
            rows.append((f"{host}: key → beep, median of {len(lat)}", f"{statistics.median(lat):.1f} ms"))
            rows.append((f"{host}: key → beep, min / max", f"{min(lat):.1f} / {max(lat):.1f} ms"))
            third = max(1, len(lat) // 3)
            growth = statistics.median(lat[-third:]) - statistics.median(lat[:third])
            rows.append((f"{host}: key → beep, growth over {len(lat)} beeps", f"{growth:+.1f} ms"))
        rows.append((f"{host}: audio threads at the menu", f"{len(threads)}" + (f" ({', '.join(threads)})" if threads else "")))
        rows.append((f"{host}: audio threads' wake-ups at the menu", f"{audio_wakes:.1f} /s"))
        rows.append((f"{host}: whole process at the menu, wake-ups", f"{wakes:.1f} /s"))
    finally:
        if host == "terminal":
            subprocess.run(["tmux", "-L", session, "kill-server"], stderr=subprocess.DEVNULL)
        elif proc:
            proc.terminate()
            proc.wait()
    for name, value in rows:
        print(f"| {name} | {value} |")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
