#!/usr/bin/env python3
"""Compares screenshots of a terminal showing himando's pixels with the
replay's frames.

  terminal_pixels.py await WID REF.png REF.json SCALE SECONDS SHOT.png [--sixel]

Takes screenshots of window WID until its top left corner shows REF
(640 x 400) scaled by SCALE (each pixel a block of one colour), or SECONDS
have passed. Where REF.json says the cursor is shown, its cell may show the
cursor or not (it blinks). With --sixel the replay's colours are taken as a
sixel terminal that keeps whole percentages (xterm) shows them: 119 as 120
and 136 as 135, the two levels of the PC-98's palette that no whole
percentage gives; every other level is exact.
"""
import sys
import time

from window_frames import H, W, Reference, screenshot

SIXEL_LEVELS = {119: 120, 136: 135}


def expected_rows(ref, scale, levels):
    """The picture's rows as the terminal should show them, scaled."""
    table = bytes(levels.get(v, v) for v in range(256))
    rgb = ref.rgb.translate(table)
    rows = []
    for y in range(H):
        row = rgb[y * W * 3:(y + 1) * W * 3]
        if scale > 1:
            row = b"".join(row[x * 3:x * 3 + 3] * scale for x in range(W))
        rows.append(row)
    return rows


def compare(shot, ref, rows, scale):
    w, h, rgb = shot
    if w < W * scale or h < H * scale:
        return "the window is %dx%d, smaller than the picture" % (w, h)
    stride = w * 3
    cut = None
    if ref.cursor:
        col, row = ref.cursor
        cut = ((row - 1) * 16, row * 16, (col - 1) * 8 * scale * 3, col * 8 * scale * 3)
    for y in range(H):
        want = rows[y]
        for dy in range(scale):
            base = (y * scale + dy) * stride
            got = rgb[base:base + W * scale * 3]
            if cut and cut[0] <= y < cut[1]:
                same = got[:cut[2]] == want[:cut[2]] and got[cut[3]:] == want[cut[3]:]
            else:
                same = got == want
            if not same:
                x = next(i for i in range(len(got)) if got[i] != want[i]) // (3 * scale)
                return "row %d differs; first at x %d: %s, the replay %s" % (
                    y, x, tuple(got[x * scale * 3:x * scale * 3 + 3]), tuple(want[x * scale * 3:x * scale * 3 + 3]))
    return None


def main(argv):
    if len(argv) < 7 or argv[0] != "await":
        print(__doc__, file=sys.stderr)
        return 2
    wid, png, json_path, scale, seconds, shot_path = argv[1], argv[2], argv[3], int(argv[4]), float(argv[5]), argv[6]
    levels = SIXEL_LEVELS if "--sixel" in argv[7:] else {}
    ref = Reference(png, json_path)
    rows = expected_rows(ref, scale, levels)
    deadline = time.monotonic() + seconds
    last = "no screenshot could be taken"
    while time.monotonic() < deadline:
        shot = screenshot(wid, shot_path)
        if shot:
            last = compare(shot, ref, rows, scale)
            if last is None:
                print("the terminal shows %s" % ref.name)
                return 0
        time.sleep(0.1)
    print("the terminal never showed %s: %s (last screenshot %s)" % (ref.name, last, shot_path), file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
