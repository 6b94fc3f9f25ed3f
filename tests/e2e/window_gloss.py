#!/usr/bin/env python3
"""The window with its gloss strip against the replay: the picture and the strip.

  window_gloss.py await WID REF.png REF.json GLOSS.txt LAYOUT SECONDS SHOT.png HEX [PID]
      Takes screenshots of window WID until one shows REF (640 x 400, the
      cursor's cell left out) with the gloss strip below it or beside it
      reading the first lines of GLOSS.txt, or SECONDS have passed, or
      process PID has ended. LAYOUT is K,S,LINES,below|beside: the picture
      at scale K, the strip at scale S holding LINES lines, the two centred
      together in the window (the strip under the picture's middle, or at
      its right level with its top), black around them. The strip's text
      is read with the ASCII glyphs of HEX (GNU Unifont's .hex, the
      character generator's source): each 8 x 16 cell is the glyph whose
      pixels are the ink's.
"""
import sys
import time

from window_frames import Reference, alive, screenshot

W, H = 640, 400
TOP, BOTTOM = 4, 4  # room above the first line (the rule in it) and below the last (host/window/gloss_strip.h)
INK = bytes((200, 200, 200))


def glyphs(hex_path):
    """{16 rows of 8 bits: character} for printable ASCII."""
    out = {}
    with open(hex_path) as f:
        for line in f:
            code, _, bits = line.strip().partition(":")
            cp = int(code, 16)
            if 0x20 <= cp < 0x7F and len(bits) == 32:
                out[bytes.fromhex(bits)] = chr(cp)
    return out


def compare(shot, ref, layout, want_lines, known):
    w, h, rgb = shot
    k, s, n, beside = layout
    strip_w, strip_h = W * s, (TOP + 16 * n + BOTTOM) * s
    if beside:
        all_w, all_h = W * k + strip_w, max(H * k, strip_h)
    else:
        all_w, all_h = max(W * k, strip_w), H * k + strip_h
    if w < all_w or h < all_h:
        return "the window is %dx%d, smaller than %dx%d" % (w, h, all_w, all_h)
    gx, gy = (w - all_w) // 2, (h - all_h) // 2
    if beside:
        px, py, sx, sy = gx, gy, gx + W * k, gy
    else:
        px, py, sx, sy = gx + (all_w - W * k) // 2, gy, gx + (all_w - strip_w) // 2, gy + H * k
    stride = w * 3

    for y in range(H):
        base = (py + y * k) * stride + px * 3
        row = rgb[base : base + W * k * 3]
        if k > 1:
            row = b"".join(row[x * k * 3 : x * k * 3 + 3] for x in range(W))
        ref_row = ref.rgb[y * W * 3 : (y + 1) * W * 3]
        if row == ref_row:
            continue
        for x in range(W):
            if not ref.masked(x, y) and row[x * 3 : x * 3 + 3] != ref_row[x * 3 : x * 3 + 3]:
                return "the picture differs at (%d, %d)" % (x, y)

    def ink(x, y):  # the strip's logical pixel (x, y)
        i = (sy + y * s) * stride + (sx + x * s) * 3
        return rgb[i : i + 3] == INK

    lines = []
    for line_no in range(n):
        line = ""
        for col in range(W // 8):
            top = TOP + line_no * 16
            rows = bytes(sum(0x80 >> x for x in range(8) if ink(col * 8 + x, top + y)) for y in range(16))
            line += known.get(rows, "#")
        lines.append(line.rstrip())
    while lines and not lines[-1]:
        lines.pop()
    if lines != want_lines[:n]:
        return "the strip reads %r, not %r" % (lines, want_lines[:n])
    return None


def await_gloss(wid, png, json_path, gloss_path, layout, seconds, shot_path, hex_path, pid):
    ref = Reference(png, json_path)
    with open(gloss_path) as f:
        want = f.read().splitlines()
    known = glyphs(hex_path)
    deadline = time.monotonic() + seconds
    last = "no screenshot could be taken"
    while time.monotonic() < deadline and alive(pid):
        shot = screenshot(wid, shot_path)
        if shot:
            last = compare(shot, ref, layout, want, known)
            if last is None:
                print("the window shows %s and its gloss" % ref.name)
                return 0
        time.sleep(0.05)
    print("the window never showed %s with its gloss: %s (last screenshot %s)" % (ref.name, last, shot_path),
          file=sys.stderr)
    return 1


def main(argv):
    if len(argv) >= 10 and argv[1] == "await":
        pid = int(argv[10]) if len(argv) > 10 else None
        k, s, n, side = argv[6].split(",")
        layout = (int(k), int(s), int(n), side == "beside")
        return await_gloss(argv[2], argv[3], argv[4], argv[5], layout, float(argv[7]), argv[8], argv[9], pid)
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
