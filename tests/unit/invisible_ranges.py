#!/usr/bin/python3
"""The table of invisible characters in printable.cpp against Python's
unicodedata: every format (Cf), line separator (Zl), paragraph separator (Zp)
and private-use (Co) code point is in it, and nothing else.

    invisible_ranges.py SOURCE    (src/host/core/printable.cpp)
"""
import re
import sys
import unicodedata

CATEGORIES = {"Cf", "Zl", "Zp", "Co"}


def table(source):
    text = open(source, encoding="utf-8").read()
    body = re.search(r"// invisible ranges begin\n(.*?)// invisible ranges end", text, re.S)
    if not body:
        sys.exit(f"{source}: no table between '// invisible ranges begin' and '// invisible ranges end'")
    return [(int(a, 16), int(b, 16)) for a, b in re.findall(r"\{0x([0-9A-Fa-f]+), 0x([0-9A-Fa-f]+)\}", body.group(1))]


def wanted():
    ranges, start = [], None
    for cp in range(0x110001):
        inside = cp < 0x110000 and unicodedata.category(chr(cp)) in CATEGORIES
        if inside and start is None:
            start = cp
        elif not inside and start is not None:
            ranges.append((start, cp - 1))
            start = None
    return ranges


def main():
    have, want = table(sys.argv[1]), wanted()
    if have == want:
        print(f"ok: {len(have)} ranges, as Unicode {unicodedata.unidata_version} has them")
        return 0
    show = lambda rs: ", ".join(f"{a:04X}-{b:04X}" for a, b in rs)
    print(f"the table differs from Unicode {unicodedata.unidata_version} (Python's unicodedata):", file=sys.stderr)
    print(f"  only in the table: {show(sorted(set(have) - set(want))) or '-'}", file=sys.stderr)
    print(f"  only in Unicode:   {show(sorted(set(want) - set(have))) or '-'}", file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
