#!/usr/bin/env bash
# What the start asks the terminal, answered by fake terminals on a pty
# (terminal_probe.py).
set -euo pipefail
exec python3 "$(dirname "$0")/terminal_probe.py"
