#!/usr/bin/env python3
"""The window with --gloss against the replay: the picture and the strip.

  window_gloss.py await WID REF.png REF.json GLOSS.txt SCALE SECONDS SHOT.png HEX [PID]
      Takes screenshots of window WID until one shows REF (640 x 400, the
      cursor's cell left out) scaled by SCALE with the gloss strip below it
      reading the lines of GLOSS.txt, or SECONDS have passed, or process PID
      has ended. The picture and the strip are centred together in the
      window, black around them. The strip's text is read with the ASCII
      glyphs of HEX (GNU Unifont's .hex, the character generator's source):
      each 8 x 16 cell is the glyph whose pixels are the ink's.
"""
import sys
import time

from window_frames import Reference, alive, screenshot

W, H = 640, 400
STRIP_H = 4 + 7 * 16 + 4  # room above, seven lines, room below (host/window/gloss_strip.h)
TOP = 4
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


def compare(shot, ref, scale, want_lines, known):
    w, h, rgb = shot
    pw, ph = W * scale, (H + STRIP_H) * scale
    if w < pw or h < ph:
        return "the window is %dx%d, smaller than %dx%d" % (w, h, pw, ph)
    ox, oy = (w - pw) // 2, (h - ph) // 2
    stride = w * 3

    def at(x, y):  # the block of logical pixel (x, y), y from the picture's top
        i = (oy + y * scale) * stride + (ox + x * scale) * 3
        return rgb[i : i + 3]

    for y in range(H):
        base = (oy + y * scale) * stride + ox * 3
        row = rgb[base : base + pw * 3]
        if scale > 1:
            row = b"".join(row[x * scale * 3 : x * scale * 3 + 3] for x in range(W))
        ref_row = ref.rgb[y * W * 3 : (y + 1) * W * 3]
        if row == ref_row:
            continue
        for x in range(W):
            if not ref.masked(x, y) and row[x * 3 : x * 3 + 3] != ref_row[x * 3 : x * 3 + 3]:
                return "the picture differs at (%d, %d)" % (x, y)
    lines = []
    for n in range(7):
        line = ""
        for col in range(W // 8):
            rows = bytes(
                sum(0x80 >> x for x in range(8) if at(col * 8 + x, H + TOP + n * 16 + y) == INK) for y in range(16))
            line += known.get(rows, "#")
        lines.append(line.rstrip())
    while lines and not lines[-1]:
        lines.pop()
    if lines != want_lines:
        return "the strip reads %r, not %r" % (lines, want_lines)
    return None


def await_gloss(wid, png, json_path, gloss_path, scale, seconds, shot_path, hex_path, pid):
    ref = Reference(png, json_path)
    with open(gloss_path) as f:
        want = f.read().splitlines()
    known = glyphs(hex_path)
    deadline = time.monotonic() + seconds
    last = "no screenshot could be taken"
    while time.monotonic() < deadline and alive(pid):
        shot = screenshot(wid, shot_path)
        if shot:
            last = compare(shot, ref, scale, want, known)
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
        return await_gloss(argv[2], argv[3], argv[4], argv[5], int(argv[6]), float(argv[7]), argv[8], argv[9], pid)
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
