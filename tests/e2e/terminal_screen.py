#!/usr/bin/env python3
"""The terminal host's pane against the machine's own screen.

    terminal_screen.py compare SNAP.json PANE.txt [--no-graphics] [--colors=8] [--cursor=X,Y,ON] [--rows=24]

SNAP.json is a replay snapshot (its SNAP.gfx.png beside it), PANE.txt a
`tmux capture-pane -p -e` of the pane. Every one of the 80 x 25 cells must
show what the machine holds: the character in its own column (a full-width
character two columns; one that tmux shows one column wide followed by a
blank), in the eight ANSI colours (reverse as a coloured background), and in
blank cells the graphics plane as braille: a dot for each 4 x 4 pixels
holding any colour, in the colour most frequent among the lit pixels, a
marker's (red, yellow, green) before the others.
With --cursor (tmux's #{cursor_x},#{cursor_y},#{cursor_flag}) the pane's
cursor must be shown where the machine shows it, or be hidden with it.
With --rows=24 the pane has rows 1 to 24 only, and row 25's graphics are
folded into row 24: where a dot column of row 25 has any dot, the lowest dot
of that column in row 24 is lit.
Exit status 0 when all match, else 1 with the differences listed.

    terminal_screen.py column PANE.txt ROW TEXT
    terminal_screen.py replay-column SNAP.json ROW TEXT

print the column (from 1) at which TEXT begins on ROW: as the pane lays it
out, or as the PC-98 text plane holds it (Shift JIS bytes, one a cell).
"""
import json
import re
import sys
import unicodedata

from e2e_common import read_indexed_png

COLS, ROWS = 80, 25
# PC-98 colour order (blue, red, green bits) to ANSI.
PC98_TO_ANSI = [0, 4, 2, 6, 1, 5, 3, 7]


def width(ch):
    return 2 if unicodedata.east_asian_width(ch) in "WF" else 1


def parse_pane(text):
    """Rows of cells {col: (char, fg, bg)} from a capture with escapes (the
    colours carry on from one line to the next)."""
    rows = []
    fg = bg = None
    for line in text.split("\n")[:ROWS]:
        cells = {}
        col = 1
        i = 0
        while i < len(line):
            m = re.match(r"\x1b\[([0-9;]*)m", line[i:])
            if m:
                params = [int(p) if p else 0 for p in m.group(1).split(";")]
                j = 0
                while j < len(params):
                    p = params[j]
                    if p == 0:
                        fg = bg = None
                    elif 30 <= p <= 37:
                        fg = p - 30
                    elif p == 39:
                        fg = None
                    elif 40 <= p <= 47:
                        bg = p - 40
                    elif p == 49:
                        bg = None
                    elif p in (38, 48) and j + 2 < len(params) and params[j + 1] == 5:
                        if p == 38:
                            fg = params[j + 2]
                        else:
                            bg = params[j + 2]
                        j += 2
                    j += 1
                i += m.end()
                continue
            ch = line[i]
            cells[col] = (ch, fg, bg)
            col += width(ch)
            i += 1
        rows.append(cells)
    while len(rows) < ROWS:
        rows.append({})
    return rows


MARKER_HUES = (1, 2, 3)  # ANSI red, green, yellow: the rating colours


def braille(pixels, col, row, colours=16):
    """(dots, colour number) of one text cell's 8 x 16 pixels."""
    dot_at = [(0, 0), (0, 1), (0, 2), (1, 0), (1, 1), (1, 2), (0, 3), (1, 3)]
    left, top = 8 * (col - 1), 16 * (row - 1)
    dots, count = 0, [0] * 16
    for k, (dx, dy) in enumerate(dot_at):
        lit = False
        for y in range(4):
            for x in range(4):
                p = pixels[top + 4 * dy + y][left + 4 * dx + x]
                if p:
                    lit = True
                    count[p & 15] += 1
        if lit:
            dots |= 1 << k
    def rank(c):
        return (graphics_ansi(c, colours) in MARKER_HUES, count[c])

    colour = 0
    for c in range(1, 16):
        if count[c] and (colour == 0 or rank(c) > rank(colour)):
            colour = c
    return dots, colour


def braille_folded(pixels, col, colours=16):
    """Row 24's cell with row 25's dots folded into its lowest ones."""
    dots, colour = braille(pixels, col, 24, colours)
    below, below_colour = braille(pixels, col, 25, colours)
    if below and not dots:
        colour = below_colour
    if below & 0x47:  # the left dot column
        dots |= 0x40
    if below & 0xB8:  # the right one
        dots |= 0x80
    return dots, colour


def graphics_ansi(colour, colours):
    if colours != 8 and colour == 8:
        return 7
    return PC98_TO_ANSI[colour & 7]


def expected_cells(snap, pixels, graphics, colours, fold=False):
    """Rows of {col: (char, fg, bg, is_braille)} the pane should show."""
    out = []
    for r in range(ROWS):
        raw = bytes.fromhex(snap["sjis"][r])
        attrs = snap["attr"][r]
        cells, c = {}, 0
        while c < COLS:
            b, attr = raw[c], attrs[c]
            colour = PC98_TO_ANSI[attr & 7]
            reverse = bool(attr & 0x200)
            fg, bg = (0, colour) if reverse else (colour, 0)
            lead = 0x81 <= b <= 0x9F or 0xE0 <= b <= 0xFC
            if lead and c + 1 < COLS:
                ch = raw[c:c + 2].decode("cp932", errors="replace")
                cells[c + 1] = (ch, fg, bg, False)
                cells[c + 2] = ("" if width(ch) == 2 else " ", fg, bg, False)
                c += 2
                continue
            ch = bytes([b]).decode("cp932", errors="replace")
            if ord(ch) < 0x20 or ch == "\x7f":
                ch = " "
            cells[c + 1] = (ch, fg, bg, False)
            if ch == " " and not reverse and graphics:
                if fold and r + 1 == 24:
                    dots, gc = braille_folded(pixels, c + 1, colours)
                else:
                    dots, gc = braille(pixels, c + 1, r + 1, colours)
                if dots:
                    cells[c + 1] = (chr(0x2800 + dots), graphics_ansi(gc, colours), 0, True)
            c += 1
        out.append(cells)
    return out


def compare(snap_path, pane_path, show_graphics, colours, cursor, rows=ROWS):
    snap = json.load(open(snap_path))
    graphics = show_graphics and snap["graphics"]["open"]
    pixels = read_indexed_png(snap_path[:-len(".json")] + ".gfx.png") if graphics else None
    want = expected_cells(snap, pixels, graphics, colours, fold=rows < ROWS)
    have = parse_pane(open(pane_path, encoding="utf-8").read())
    problems = []
    for r in range(rows):
        for c in range(1, COLS + 1):
            ch, fg, bg, _ = want[r][c]
            if ch == "":  # the second column of a wide character
                continue
            got = have[r].get(c, (" ", None, None))
            gch, gfg, gbg = got
            if gch != ch:
                problems.append(f"row {r + 1} col {c}: {gch!r} where the machine shows {ch!r}")
                continue
            # blanks show their background only; the rest their colours too
            if (ch != " " and gfg != fg) or gbg != bg:
                problems.append(f"row {r + 1} col {c} {ch!r}: colours {gfg}/{gbg}, not {fg}/{bg}")
    if cursor:
        x, y, on = (int(v) for v in cursor.split(","))
        c = snap["cursor"]
        if bool(on) != c["visible"]:
            problems.append(f"cursor {'shown' if on else 'hidden'}, on the machine {'shown' if c['visible'] else 'hidden'}")
        elif on and (x + 1, y + 1) != (c["col"], c["row"]):
            problems.append(f"cursor at col {x + 1} row {y + 1}, on the machine col {c['col']} row {c['row']}")
    for p in problems[:30]:
        print(p)
    if len(problems) > 30:
        print(f"... {len(problems) - 30} more")
    return 0 if not problems else 1


def pane_column(pane_path, row, text):
    lines = open(pane_path, encoding="utf-8").read().split("\n")
    line = re.sub(r"\x1b\[[0-9;]*m", "", lines[row - 1]) if row <= len(lines) else ""
    i = line.find(text)
    return 0 if i < 0 else 1 + sum(width(ch) for ch in line[:i])


def replay_column(snap_path, row, text):
    raw = bytes.fromhex(json.load(open(snap_path))["sjis"][row - 1])
    i = raw.find(text.encode("cp932"))
    return 0 if i < 0 else i + 1


def main(argv):
    if len(argv) >= 3 and argv[0] == "compare":
        opts = argv[3:]
        cursor = next((o.split("=", 1)[1] for o in opts if o.startswith("--cursor=")), None)
        rows = int(next((o.split("=", 1)[1] for o in opts if o.startswith("--rows=")), ROWS))
        return compare(argv[1], argv[2], "--no-graphics" not in opts, 8 if "--colors=8" in opts else 16, cursor, rows)
    if len(argv) == 4 and argv[0] == "column":
        print(pane_column(argv[1], int(argv[2]), argv[3]))
        return 0
    if len(argv) == 4 and argv[0] == "replay-column":
        print(replay_column(argv[1], int(argv[2]), argv[3]))
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
