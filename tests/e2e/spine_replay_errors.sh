#!/usr/bin/env bash
# The replay host's failures: a bad script, bad options, an unreadable script
# and an --out that cannot be written each give one line and status 2, and
# nothing runs. Also the ways of running it that work without --out.
set -euo pipefail
cd "$(dirname "$0")"
exec python3 - <<'PY'
import json
import os
import re
from spine_lib import *

work = tempdir()
def path(name):
    return os.path.join(work, name)

# A bad script: the exact message, and not even the title is run.
with open(path("bad.txt"), "w") as f:
    f.write("# menu keys\nDOWN\n  RET Q snap x\n")
status, out, err = run(["--replay", path("bad.txt"), "--out", path("never")])
equal(status, 2, "bad script: status")
equal(err, "himando: " + path("bad.txt") + ":3:7: unknown key 'Q'\n", "bad script: message")
equal(out, "", "bad script: nothing on standard output")
check(not os.path.exists(path("never")), "bad script: nothing written")
status, out, err = run(["--replay", "-"], stdin="1 2\nsnap t @x\n")
equal((status, err), (2, "himando: -:2:8: snap time '@x' is not @MILLISECONDS\n"), "standard input: the source is -")

# A key's name in small letters: a warning line, and the letters typed.
with open(path("small.txt"), "w") as f:
    f.write("1 RET ret\n")
status, out, err = run(["--replay", path("small.txt"), "--out", path("small")])
equal((status, err), (0, "himando: " + path("small.txt") + ":1:7: 'ret' types r, e and t; did you mean RET?\n"),
      "small key name: a warning")
with open(path("small/final.json")) as f:
    check("ret" in json.load(f)["text"][3], "small key name: its letters are typed into the field")

def one_line_error(args, what, stdin=None):
    status, out, err = run(args, stdin)
    equal(status, 2, f"{what}: status")
    equal(out, "", f"{what}: standard output")
    check(err.startswith("himando: ") and err.endswith("\n") and err.count("\n") == 1,
          f"{what}: one line on standard error, got {err!r}")
    return err

# Bad options.
for args in (["--bogus"], ["stray"], ["--replay"], ["--colors", "12", "--replay", "x"],
             ["--driver-error", "3"], ["--graphics-error", "0"], ["--out", work],
             ["--replay", "x", "--tty"]):
    one_line_error(args, " ".join(args))
check("'--bogus'" in one_line_error(["--bogus"], "unknown option"), "the unknown option is named")

# An unreadable script.
err = one_line_error(["--replay", path("missing.txt")], "missing script")
check(path("missing.txt") in err, "missing script: named")
one_line_error(["--replay", work], "a directory as script")

# An --out that cannot be written: below a plain file, or a plain file itself.
with open(path("keys.txt"), "w") as f:
    f.write("2\n")
with open(path("plain"), "w") as f:
    f.write("x")
for out_dir in (path("plain/sub"), path("plain")):
    err = one_line_error(["--replay", path("keys.txt"), "--out", out_dir], f"--out {out_dir}")
    check(out_dir in err, f"--out {out_dir}: named")

# --out makes the folders it needs.
status, out, err = run(["--replay", path("keys.txt"), "--out", path("a/b/c")])
equal((status, out, err), (0, "", ""), "nested --out")
check(os.path.isfile(path("a/b/c/final.json")) and os.path.isfile(path("a/b/c/final.gfx.png")), "nested --out: written")

# Without --out the final snapshot goes to standard output, and only it.
status, out, err = run(["--replay", path("keys.txt")])
equal((status, err), (0, ""), "no --out")
final = json.loads(out)
equal((final["name"], final["state"], final["exit_status"]), ("final", "exited", 0), "final snapshot")
for key in ("time_ms", "keys_read", "text", "sjis", "attr", "cursor", "window", "text_attr", "fkey_row",
            "graphics", "sound"):
    check(key in final, f"JSON field {key}")
equal((len(final["text"]), len(final["sjis"]), len(final["attr"])), (25, 25, 25), "25 rows")
check(all(len(r) == 160 for r in final["sjis"]) and all(len(r) == 80 for r in final["attr"]), "80 cells a row")

# The script from standard input.
status, out, err = run(["--replay", "-"], stdin="DOWN # to item 2\nRET\n")
equal((status, json.loads(out)["keys_read"]), (0, 2), "script from standard input")

# --help and --version.
status, out, err = run(["--version"])
equal(status, 0, "--version status")
# The version stands once, in the project's CMakeLists.txt; the licences follow it.
cmake = open(os.path.join(os.environ["HIMANDO_SOURCE"], "CMakeLists.txt"), encoding="utf-8").read()
version = re.search(r"project\(himando VERSION ([0-9.]+)", cmake).group(1)
lines = out.splitlines()
equal(lines[0] if lines else "", "himando " + version, "--version: name and the project's version")
check(len(lines) == 2 and "MIT" in lines[1] and "Unifont" in lines[1] and "GPL-2+" in lines[1],
      f"--version: the licences of the program and of its glyphs, got {out!r}")
status, out, err = run(["--help"])
check(status == 0 and "--replay SCRIPT" in out, "--help")
finish()
PY
