#!/usr/bin/env python3
"""The terminal host's pane against what the terminal's cell view says it
must show.

    terminal_screen.py compare SNAP.json PANE.txt [--no-graphics] [--cursor=X,Y,ON] [--rows=24]

SNAP.json is a replay snapshot, with SNAP.view.json beside it (the cell view
that tests/terminal_view_dump.cpp wrote for the same snapshot), PANE.txt a
`tmux capture-pane -p -e` of the pane. Every one of the 80 x 25 cells must
show what the view holds: the character in its own column (a wide one two
columns; one put by hand, which tmux shows one column wide, followed by a
blank), in its colours. With --no-graphics the view without the graphics
plane, with --rows=24 the view of a terminal of 24 rows (rows 1 to 24, row
25's graphics folded into row 24). With --cursor (tmux's
#{cursor_x},#{cursor_y},#{cursor_flag}) the pane's cursor must be shown
where the machine shows it, or be hidden with it.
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

COLS, ROWS = 80, 25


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


def expected_cells(view_rows):
    """Rows of {col: (char, fg, bg)} the pane should show: a wide
    character's second column shows nothing of its own (""), a placed one's
    a blank."""
    out = []
    for row in view_rows:
        cells, before = {}, None
        for c, (ch, fg, bg, place) in enumerate(row, start=1):
            if place == "second":
                ch = "" if before == "wide" else " "
            cells[c] = (ch, fg, bg)
            before = place
        out.append(cells)
    return out


def compare(snap_path, pane_path, show_graphics, cursor, rows=ROWS):
    snap = json.load(open(snap_path))
    view = json.load(open(snap_path[:-len(".json")] + ".view.json", encoding="utf-8"))
    key = "no_graphics" if not show_graphics else ("rows_24" if rows < ROWS else "graphics")
    want = expected_cells(view[key])
    have = parse_pane(open(pane_path, encoding="utf-8").read())
    problems = []
    for r in range(rows):
        for c in range(1, COLS + 1):
            ch, fg, bg = want[r][c]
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
        return compare(argv[1], argv[2], "--no-graphics" not in opts, cursor, rows)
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
