#!/usr/bin/env bash
# Both jingles tone by tone: 23 tones each at 60 ms steps, silence after
# each; the rising one never sounds 10000 Hz, the falling one never 1000 Hz.
set -euo pipefail
cd "$(dirname "$0")"
exec python3 - <<'PY'
import json
from spine_lib import *

status, out, err = run(["--replay", "-"], stdin="2\n")
equal(status, 0, "exit status")
snap = json.loads(out)
sound = snap["sound"]
equal(len(sound), 48, "23 tones and a silence, twice")

rising, fall = sound[:24], sound[24:]
equal([hz for _, hz in rising], list(range(1000, 10000, 400)) + [0], "rising frequencies")
equal([hz for _, hz in fall], list(range(10000, 1000, -400)) + [0], "falling frequencies")
equal([ms for ms, _ in rising], list(range(0, 1381, 60)), "rising steps of 60 ms")
equal([ms for ms, _ in fall], list(range(1380, 2761, 60)), "falling steps of 60 ms")
check(10000 not in [hz for _, hz in rising], "no 10000 Hz while rising")
check(1000 not in [hz for _, hz in fall], "no 1000 Hz while falling")
finish()
PY
