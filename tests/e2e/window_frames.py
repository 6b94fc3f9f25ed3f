#!/usr/bin/env python3
"""Compares screenshots of himando's window with the replay's frames.

  window_frames.py await WID REF.png REF.json SCALE SECONDS SHOT.png [PID]
      Takes screenshots of window WID until one shows REF (640 x 400) scaled
      by SCALE, or SECONDS have passed, or process PID has ended. Where
      REF.json says the cursor is shown, its cell is left out (it blinks).
  window_frames.py watch WID SECONDS SHOT.png NAME=REF.png,REF.json...
      Takes screenshots until the last frame named shows; prints the names of
      the frames seen, in order (each once).
  window_frames.py sent DIR REF.png REF.json AFTER SECONDS [PID]
      Looks at the pictures the window sent (HIMANDO_FRAME_DIR=DIR writes
      each as DIR/NNNNNN.png), in order, from the one after number AFTER,
      until one shows REF; prints its number. Gives up after SECONDS, or once
      process PID has ended and every picture it sent has been looked at.

A screenshot at SCALE must show, centred and with black all around it when
the window is larger, SCALE x SCALE blocks of one colour (whole-number
nearest-neighbour scaling) that, taken one pixel a block, equal REF pixel for
pixel.
"""
import json
import os
import subprocess
import sys
import time

W, H = 640, 400


def read_ppm(path):
    data = subprocess.run(["convert", path, "-depth", "8", "ppm:-"], check=True, capture_output=True).stdout
    # P6 <w> <h> <max>\n<pixels>
    fields = []
    i = 0
    while len(fields) < 4:
        while data[i : i + 1].isspace():
            i += 1
        j = i
        while not data[j : j + 1].isspace():
            j += 1
        fields.append(data[i:j])
        i = j
    return int(fields[1]), int(fields[2]), data[i + 1 :]


def cursor_cell(json_path):
    with open(json_path, encoding="utf-8") as f:
        c = json.load(f)["cursor"]
    return (c["col"], c["row"]) if c["visible"] else None


class Reference:
    def __init__(self, png, json_path):
        w, h, self.rgb = read_ppm(png)
        if (w, h) != (W, H):
            raise SystemExit("%s is %dx%d, not %dx%d" % (png, w, h, W, H))
        self.cursor = cursor_cell(json_path)
        self.name = os.path.basename(png)

    def masked(self, x, y):
        if not self.cursor:
            return False
        col, row = self.cursor
        return (col - 1) * 8 <= x < col * 8 and (row - 1) * 16 <= y < row * 16


def compare(shot, ref, scale):
    """None when shot shows ref, else what differs. A shot larger than the
    picture must show it centred, with black all around (letterboxing)."""
    w, h, rgb = shot
    pw, ph = W * scale, H * scale
    if w < pw or h < ph:
        return "the window is %dx%d, smaller than %dx%d" % (w, h, pw, ph)
    ox, oy = (w - pw) // 2, (h - ph) // 2
    stride = w * 3
    black = bytes(stride)
    for y in list(range(oy)) + list(range(oy + ph, h)):
        if rgb[y * stride : (y + 1) * stride] != black:
            return "row %d of the window, outside the picture, is not black" % y
    for y in range(oy, oy + ph):
        row = rgb[y * stride : (y + 1) * stride]
        if row[: ox * 3] != black[: ox * 3] or row[(ox + pw) * 3 :] != black[(ox + pw) * 3 :]:
            return "row %d of the window is not black beside the picture" % y
    diffs = []
    for y in range(H):
        ref_row = ref.rgb[y * W * 3 : (y + 1) * W * 3]
        for dy in range(scale):
            base = (oy + y * scale + dy) * stride + ox * 3
            row = rgb[base : base + pw * 3]
            if scale == 1:
                shot_row = row
            else:
                shot_row = bytearray()
                for x in range(W):
                    block = row[x * scale * 3 : (x + 1) * scale * 3]
                    if block != block[:3] * scale:
                        diffs.append((x, y, "not one colour in its block"))
                    shot_row += block[:3]
            if shot_row == ref_row:
                continue
            for x in range(W):
                if ref.masked(x, y):
                    continue
                a = shot_row[x * 3 : x * 3 + 3]
                b = ref_row[x * 3 : x * 3 + 3]
                if a != b:
                    diffs.append((x, y, "shows %s, the replay %s" % (tuple(a), tuple(b))))
    if not diffs:
        return None
    xs = [d[0] for d in diffs]
    ys = [d[1] for d in diffs]
    return "%d pixels differ within x %d-%d, y %d-%d; first at (%d, %d): %s" % (
        len(diffs), min(xs), max(xs), min(ys), max(ys), diffs[0][0], diffs[0][1], diffs[0][2])


def screenshot(wid, path):
    # import can hang on a window that goes away while it grabs (the run's
    # end): given up on, that is no screenshot
    try:
        r = subprocess.run(["import", "-window", wid, path], capture_output=True, timeout=20)
    except subprocess.TimeoutExpired:
        return None
    if r.returncode != 0 or not os.path.exists(path):
        return None
    try:
        return read_ppm(path)
    except subprocess.CalledProcessError:
        return None


def alive(pid):
    if pid is None:
        return True
    try:
        os.kill(pid, 0)
    except ProcessLookupError:
        return False
    # a zombie has ended too
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().split(")")[-1].split()[0] != "Z"
    except OSError:
        return False


def await_frame(wid, png, json_path, scale, seconds, shot_path, pid):
    ref = Reference(png, json_path)
    deadline = time.monotonic() + seconds
    last = "no screenshot could be taken"
    while time.monotonic() < deadline and alive(pid):
        shot = screenshot(wid, shot_path)
        if shot:
            last = compare(shot, ref, scale)
            if last is None:
                print("the window shows %s" % ref.name)
                return 0
        time.sleep(0.05)
    print("the window never showed %s: %s (last screenshot %s)" % (ref.name, last, shot_path), file=sys.stderr)
    return 1


def watch(wid, seconds, shot_path, wanted):
    refs = []
    for wanted_frame in wanted:
        name, files = wanted_frame.split("=", 1)
        png, json_path = files.split(",")
        refs.append((name, Reference(png, json_path)))
    seen = []
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        shot = screenshot(wid, shot_path)
        if shot:
            for name, ref in refs:
                if compare(shot, ref, 1) is None and name not in seen:
                    seen.append(name)
            if refs[-1][0] in seen:
                break
    print(" ".join(seen))
    return 0


def sent(folder, png, json_path, after, seconds, pid):
    ref = Reference(png, json_path)
    deadline = time.monotonic() + seconds
    number, last = after, "none was sent"
    while True:
        ended = not alive(pid)  # before looking, so that its last pictures are looked at
        path = os.path.join(folder, "%06d.png" % (number + 1))
        if os.path.exists(path):
            number += 1
            last = compare(read_ppm(path), ref, 1)
            if last is None:
                print(number)
                return 0
            continue
        if ended or time.monotonic() >= deadline:
            break
        time.sleep(0.02)
    print("no picture the window sent after number %d showed %s: %s (the last, number %d)"
          % (after, ref.name, last, number), file=sys.stderr)
    return 1


def main(argv):
    if len(argv) >= 8 and argv[1] == "await":
        pid = int(argv[8]) if len(argv) > 8 else None
        return await_frame(argv[2], argv[3], argv[4], int(argv[5]), float(argv[6]), argv[7], pid)
    if len(argv) >= 7 and argv[1] == "sent":
        pid = int(argv[7]) if len(argv) > 7 else None
        return sent(argv[2], argv[3], argv[4], int(argv[5]), float(argv[6]), pid)
    if len(argv) >= 6 and argv[1] == "watch":
        return watch(argv[2], float(argv[3]), argv[4], argv[5:])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
