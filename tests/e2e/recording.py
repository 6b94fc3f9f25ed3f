#!/usr/bin/env python3
"""Reads the scripts that himando --record writes.

  recording.py check FILE
      FILE is a whole recording: its comment lines, every key after its
      +MS, and "snap end" last. Prints how many keys it holds.
  recording.py mark FILE NAME=KEYS... > MARKED
      FILE with "snap NAME" after its first KEYS keys, for each NAME
      (KEYS counting from the start), and the "snap end" left out.
  recording.py same A.json B.json
      The two snapshots show the same machine: every field but the name.
"""
import json
import re
import sys

KEY = re.compile(r'^(RET|BS|TAB|ESC|SPACE|UP|DOWN|LEFT|RIGHT|HELP|INS|DEL|HOME|ROLLUP|ROLLDOWN|KPDOT|KP[0-9]|F[1-9]|F10'
                 r'|[0-9a-z.]|"(\\.|[^"\\])"|0x[0-9A-F]{4})$')


def tokens(path):
    out = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("#"):
                continue
            out.append(line.split())
    return out


def check(path):
    lines = tokens(path)
    with open(path, encoding="utf-8") as f:
        first = f.readline()
    if not first.startswith("# himando --record"):
        return "it does not begin with its comment: %r" % first
    if not lines or lines[-1] != ["snap", "end"]:
        return "it does not end with 'snap end'"
    keys = 0
    for n, line in enumerate(lines[:-1]):
        if len(line) % 2:
            return "line %d is not pairs of +MS KEY: %r" % (n + 1, line)
        for pause, key in zip(line[0::2], line[1::2]):
            if not re.match(r"^\+[0-9]+$", pause) or not KEY.match(key):
                return "line %d: %r %r is no +MS KEY" % (n + 1, pause, key)
            keys += 1
    print(keys)
    return None


def mark(path, marks):
    at = {}
    for m in marks:
        name, count = m.split("=")
        at.setdefault(int(count), []).append(name)
    out, keys = [], 0
    out += ["snap %s" % n for n in at.get(0, [])]
    for line in tokens(path):
        if line == ["snap", "end"]:
            continue
        for pause, key in zip(line[0::2], line[1::2]):
            out.append("%s %s" % (pause, key))
            keys += 1
            out += ["snap %s" % n for n in at.get(keys, [])]
    print("\n".join(out))


def same(a, b):
    sa, sb = json.load(open(a, encoding="utf-8")), json.load(open(b, encoding="utf-8"))
    differ = [k for k in sorted(set(sa) | set(sb)) if k != "name" and sa.get(k) != sb.get(k)]
    return "%s and %s differ in %s" % (a, b, ", ".join(differ)) if differ else None


def main(argv):
    if len(argv) == 3 and argv[1] == "check":
        fault = check(argv[2])
    elif len(argv) >= 3 and argv[1] == "mark":
        mark(argv[2], argv[3:])
        fault = None
    elif len(argv) == 4 and argv[1] == "same":
        fault = same(argv[2], argv[3])
    else:
        print(__doc__, file=sys.stderr)
        return 2
    if fault:
        print(fault, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
