#!/usr/bin/env python3
"""The terminal's cell view of a few screens against fixed expectations.

    terminal_view.py DUMP_DIR EXPECTED_DIR [--write]

For each EXPECTED_DIR/NAME.KEY.txt (KEY: graphics, no_graphics, rows_24),
the view DUMP_DIR/NAME.view.json written by tests/terminal_view_dump.cpp,
drawn as text, must equal it: for each row the characters as a terminal
shows them (braille for the graphics) and under them the colours, one
character a column: the ANSI foreground 0-7 on black, or A-H for black on a
background 0-7. --write writes the files instead (to look at, then keep).
"""
import json
import os
import sys


def drawn(rows):
    lines = []
    for row in rows:
        text, colours, before = "", "", None
        for ch, fg, bg, place in row:
            if place == "second":
                if before == "placed":
                    text += " "
            else:
                text += ch
            colours += "ABCDEFGH"[bg] if bg else str(fg)
            before = place
        lines += [text.rstrip(), colours]
    return "\n".join(lines) + "\n"


def main(argv):
    if len(argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    dump, expected = argv[0], argv[1]
    problems = 0
    for name in sorted(os.listdir(expected)):
        snap, key, _ = name.rsplit(".", 2)
        with open(os.path.join(dump, snap + ".view.json"), encoding="utf-8") as f:
            got = drawn(json.load(f)[key])
        path = os.path.join(expected, name)
        if "--write" in argv:
            with open(path, "w", encoding="utf-8") as f:
                f.write(got)
            continue
        with open(path, encoding="utf-8") as f:
            want = f.read()
        if got != want:
            problems += 1
            for i, (a, b) in enumerate(zip(got.split("\n"), want.split("\n"))):
                if a != b:
                    print(f"{name}: line {i + 1}:\n  got  {a!r}\n  want {b!r}", file=sys.stderr)
                    break
    if problems:
        return 1
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
