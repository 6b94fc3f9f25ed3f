#!/usr/bin/env bash
# --wav: the speaker on the virtual clock, every tone change of the run at
# its own sample (machine time t ms is sample t * 48), the square wave exact
# from each change, the file as long as the run; the same every time, so
# nothing here depends on the wall clock. A file that cannot be written is
# one line and status 2.
set -euo pipefail
cd "$(dirname "$0")"
rising= falling=
for ((f = 1000; f < 10000; f += 400)); do rising+="$f:60,"; done
for ((f = 10000; f > 1000; f -= 400)); do falling+="$f:60,"; done
# On the virtual clock a key wait takes no time: the title jingle, the error
# beep of a rejected height and the farewell jingle follow one another.
export WHOLE_RUN="${rising}500:50,0:20,800:50,0:20,${falling%,}"
exec python3 - <<'PY'
import json
import os
import re
import subprocess
import wave
from spine_lib import *

out = tempdir()
wav = os.path.join(out, "speaker.wav")
status, snap, err = run(["--replay", "-", "--wav", wav, "--out", "-"], stdin="1 RET 100 RET 150 RET 3 2\n")
equal((status, err), (0, ""), "exit status and standard error")
snap = json.loads(snap)
with wave.open(wav, "rb") as w:
    equal((w.getnchannels(), w.getsampwidth(), w.getframerate(), w.getcomptype()), (1, 2, 48000, "NONE"),
          "WAV format")
    n = w.getnframes()
    frames = w.readframes(n)
equal(n, snap["time_ms"] * 48, "samples: the run's length at 48 per millisecond")
s = memoryview(frames).cast("h")
amp = next((abs(v) for v in s if v), 0)
check(amp > 0, "some sound")

# From each change of the snapshot's sound log to the next: the square wave
# of its frequency from its high half-wave, or 0.
sound = snap["sound"]
check(len(sound) > 50, "the run sounds both jingles and the beep")
bad = []
for i, (ms, hz) in enumerate(sound):
    p = ms * 48
    q = sound[i + 1][0] * 48 if i + 1 < len(sound) else n
    for j in range(q - p):
        want = 0 if hz == 0 else (amp if (2 * hz * j) % 96000 < 48000 else -amp)
        if s[p + j] != want:
            bad.append(f"change {i} ({ms} ms, {hz} Hz): sample {p + j} is {s[p + j]}, want {want}")
            break
check(not bad, "; ".join(bad[:4]))

# The same by an independent reading of the wave: tone by tone, gapless.
p = subprocess.run(["python3", "audio_tones.py", wav, "48000", os.environ["WHOLE_RUN"]],
                   capture_output=True, text=True)
check(p.returncode == 0 and "from sample 0 " in p.stdout, "audio_tones.py: " + p.stdout + p.stderr)

# What cannot be written: one line, status 2.
os.mkdir(os.path.join(out, "dir"))
cases = [
    (["--replay", "-", "--wav", os.path.join(out, "missing", "x.wav")], r"cannot write --wav file '.*': No such file or directory"),
    (["--replay", "-", "--wav", os.path.join(out, "dir")], r"cannot write --wav file '.*': Is a directory"),
    (["--replay", "-", "--wav", "/dev/full"], r"cannot write --wav file '/dev/full': No space left on device"),
    (["--tty", "--wav", wav], r"--wav goes with --replay \(see himando --help\)"),
    (["--replay", "-", "--wav"], r"--wav needs a FILE \(see himando --help\)"),
]
for args, message in cases:
    if args[-1] == "/dev/full" and not os.path.exists("/dev/full"):
        continue
    status, _, err = run(args, stdin="2\n")
    equal(status, 2, f"{args[-1]}: status")
    check(re.fullmatch("himando: " + message + "\n", err) is not None, f"{args[-1]}: standard error {err!r}")
finish()
PY
