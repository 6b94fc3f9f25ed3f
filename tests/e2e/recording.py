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
  recording.py replays FILE DIR NAME=KEYS...
      FILE is a whole recording of sum-of-KEYS keys that, replayed with a
      snapshot after the first KEYS keys, gives each snapshot NAME as DIR has
      it (DIR/NAME.json, .png and .gfx.png: the replay of the keys typed);
      and replayed as it is, it ends on the last of them. Needs HIMANDO.
"""
import json
import os
import re
import subprocess
import sys
import tempfile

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
    return keys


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
    return "\n".join(out) + "\n"


def same(a, b):
    sa, sb = json.load(open(a, encoding="utf-8")), json.load(open(b, encoding="utf-8"))
    differ = [k for k in sorted(set(sa) | set(sb)) if k != "name" and sa.get(k) != sb.get(k)]
    return "%s and %s differ in %s" % (a, b, ", ".join(differ)) if differ else None


def replays(path, ref, marks):
    keys = check(path)
    if isinstance(keys, str):
        return "the recording is not one (%s): %s" % (keys, open(path, encoding="utf-8").read())
    want = int(marks[-1].split("=")[1])
    if keys != want:
        return "the recording holds %d keys, not %d: %s" % (keys, want, open(path, encoding="utf-8").read())
    with tempfile.TemporaryDirectory() as work:
        marked = os.path.join(work, "marked.txt")
        with open(marked, "w", encoding="utf-8") as f:
            f.write(mark(path, marks))
        for script, out in ((marked, "marked"), (path, "plain")):
            r = subprocess.run([os.environ["HIMANDO"], "--replay", script, "--out", os.path.join(work, out)],
                               stdout=subprocess.DEVNULL)
            if r.returncode != 0:
                return "%s does not replay (status %d)" % (script, r.returncode)
        names = [m.split("=")[0] for m in marks]
        pairs = [(os.path.join(work, "marked", n), os.path.join(ref, n), n) for n in names]
        pairs.append((os.path.join(work, "plain", "end"), os.path.join(ref, names[-1]), "snap end"))
        for got, wanted, name in pairs:
            fault = same(got + ".json", wanted + ".json")
            if fault:
                return "%s: %s" % (name, fault)
            for suffix in (".png", ".gfx.png"):
                if open(got + suffix, "rb").read() != open(wanted + suffix, "rb").read():
                    return "%s: the recording replays to another %s" % (name, suffix)
    return None


def main(argv):
    if len(argv) == 3 and argv[1] == "check":
        keys = check(argv[2])
        fault = keys if isinstance(keys, str) else None
        if not fault:
            print(keys)
    elif len(argv) >= 3 and argv[1] == "mark":
        sys.stdout.write(mark(argv[2], argv[3:]))
        fault = None
    elif len(argv) >= 5 and argv[1] == "replays":
        fault = replays(argv[2], argv[3], argv[4:])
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
