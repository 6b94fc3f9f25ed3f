#!/usr/bin/env bash
# Scripts at the 64 MiB limit that once made the replay take gigabytes: every
# one the run accepts stays within 256 MiB above the binary's own footprint,
# and one that asks for more than it can honour (too many snapshots) is one
# line. The bound is held by the address space limit (RLIMIT_AS) the run gets,
# not by timing anything. The sanitizers' builds reserve terabytes of shadow
# memory and cannot run under such a limit: there the test is skipped.
set -euo pipefail
cd "$(dirname "$0")"
if grep -q '^HIMANDO_SANITIZE:BOOL=ON$' "${HIMANDO_BUILD:?}/CMakeCache.txt" 2>/dev/null; then
    echo "skipped: a sanitizer build cannot run under an address space limit"
    exit 0
fi
exec python3 - <<'PY'
import os
import re
import resource
import subprocess
from spine_lib import *

MiB = 1 << 20
SCRIPT_LIMIT = 64 * MiB
BOUND = 256 * MiB
SNAPSHOTS = 10000  # the most a script takes (docs/replay.md)
work = tempdir()


def run_limited(args, limit, stdout=subprocess.DEVNULL):
    """himando under an address space limit of `limit` bytes; (status, stderr, stdout's size, its end)."""
    def limited():
        resource.setrlimit(resource.RLIMIT_AS, (limit, limit))
    # Standard output is counted as it comes (it can be a gigabyte),
    # standard error goes to a file.
    with open(os.path.join(work, "stderr"), "w+b") as err:
        p = subprocess.Popen([HIMANDO, *args], stdout=subprocess.PIPE, stderr=err, preexec_fn=limited)
        size, tail = 0, b""
        while chunk := p.stdout.read(1 << 20):
            size += len(chunk)
            tail = (tail + chunk)[-16:]
        status = p.wait(timeout=600)
        err.seek(0)
        return status, err.read().decode(errors="replace"), size, tail


def script(name, data):
    assert len(data) <= SCRIPT_LIMIT, name
    path = os.path.join(work, name)
    with open(path, "wb") as f:
        f.write(data)
    return path


def fill(unit, head=b"", tail=b""):
    """The script of up to 64 MiB: head, unit as often as it fits, tail."""
    return head + unit * ((SCRIPT_LIMIT - len(head) - len(tail)) // len(unit)) + tail


# The binary's own footprint: the least address space in which a short run
# with snapshots succeeds (its libraries, its stack, a snapshot's buffers).
small = script("small.txt", b"snap menu 1 snap check 3 2\n")
low, high = 1 * MiB, 1024 * MiB
while high - low > MiB:
    mid = (low + high) // 2
    status, _, _, _ = run_limited(["--replay", small, "--out", os.path.join(work, "small")], mid)
    low, high = (low, mid) if status == 0 else (mid, high)
baseline = high
limit = baseline + BOUND
print(f"the binary's own footprint: {baseline // MiB} MiB; the runs get {limit // MiB} MiB", flush=True)

# All within the title jingle, the only time that passes in these runs.
snaps = b"".join(b"snap s%d @%d\n" % (i, i * 1380 // SNAPSHOTS) for i in range(SNAPSHOTS))
too_many = b"".join(b"snap s%d\n" % i for i in range(SNAPSHOTS + 1))
cases = [
    # name, script, options, status, standard error (a pattern; "" for none), what standard output ends with
    ("one bare token of 64 MiB of keys", b"1" * SCRIPT_LIMIT, [], 0, "", b" ]}\n"),
    # Each RET in the empty height field is refused with the error beep, four
    # tones: 64 Mi tones, every one in the final snapshot's sound, 1.2 GB.
    ("16 Mi refused heights, 64 Mi tones", fill(b"RET\n", head=b"1 RET\n"), [], 0, "", b" ]}\n"),
    ("snapshots with --out after 32 Mi keys", fill(b"1 ", tail=b"snap a snap b RET snap c"),
     ["--out", os.path.join(work, "out")], 0, "", b""),
    ("the most timed snapshots, then 32 Mi keys", fill(b"1 ", head=snaps), [], 0, "", b" ]}\n"),
    ("one snapshot too many", too_many, ["--out", os.path.join(work, "many")], 2,
     rf"himando: \S+:{SNAPSHOTS + 1}:1: snap s{SNAPSHOTS}: a script takes at most {SNAPSHOTS} snapshots\n", b""),
    ("a script of snap tokens", fill(b"snap a "), [], 2,
     rf"himando: \S+:1:{7 * SNAPSHOTS + 1}: snap a: a script takes at most {SNAPSHOTS} snapshots\n", b""),
    ("a quoted text of 64 MiB", b'"' + b"a" * (SCRIPT_LIMIT - 2) + b'"', [], 0, "", b" ]}\n"),
    ("a quoted text of 64 MiB, refused at its end", b'"' + b"a" * (SCRIPT_LIMIT - 3) + b'\x01"', [], 2,
     rf"himando: \S+:1:{SCRIPT_LIMIT - 1}: unknown key '\\x01'\n", b""),
    ("a quoted text without its closing quote", b'"' + b"a" * (SCRIPT_LIMIT - 1), [], 2,
     r"himando: \S+:1:1: text \"a{39}… has no closing quote\n", b""),
]
for name, data, options, want_status, want_err, want_end in cases:
    path = script("big.txt", data)
    status, err, size, tail = run_limited(["--replay", path, *options], limit)
    os.unlink(path)
    ok = status == want_status and re.fullmatch(want_err, err, re.S) is not None and tail.endswith(want_end)
    check(ok, f"{name}: status {status} (want {want_status}), {size} bytes on standard output ending {tail!r}, "
              f"standard error {err[:300]!r}")
    if ok:
        print(f"ok: {name}: status {status}, {size} bytes out", flush=True)
finish()
PY
