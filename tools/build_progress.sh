#!/usr/bin/env bash
# Reads a build's output and shows how far it has come, on standard error:
#   ... | build_progress.sh LABEL
# Each step Ninja ("[12/40] Building ...") or Make ("[ 30%] Building ...")
# reports makes the count; on a terminal one line "LABEL [12/40]" is redrawn
# in place, otherwise a line is printed at the first step, every ten seconds
# and at the last. A build with nothing to do prints nothing (Ninja's check
# of the folders CMake globbed is no step of the build).
set -euo pipefail
label=$1
tty=false
[[ -t 2 ]] && tty=true
shown=
last=
printed_at=
while IFS= read -r line; do
  if [[ $line == *"Re-checking globbed directories"* ]]; then
    continue
  elif [[ $line =~ ^\[([0-9]+/[0-9]+)\]\  ]]; then
    step=${BASH_REMATCH[1]}
  elif [[ $line =~ ^\[\ *([0-9]+%)\]\ (Building|Linking|Generating) ]]; then
    step=${BASH_REMATCH[1]}
  else
    continue
  fi
  last=$step
  if $tty; then
    printf '\r%s [%s]' "$label" "$step" >&2
    shown=$step
  elif [[ -z $printed_at ]] || ((SECONDS - printed_at >= 10)); then
    echo "$label [$step]" >&2
    shown=$step
    printed_at=$SECONDS
  fi
done
if [[ -n $last ]]; then
  if $tty; then
    echo >&2
  elif [[ $shown != "$last" ]]; then
    echo "$label [$last]" >&2
  fi
fi
