#!/usr/bin/env bash
# The GIF's size against what gifsicle -O3 (Debian's gifsicle) makes of the
# same animation, in the same run: each script's GIF as himando writes it,
# then gifsicle's, and the ratio. The scripts are the README's picture
# (docs/images/check-session.txt) and any others given:
#   bench/gif_size.sh [SCRIPT...]    (HIMANDO: the binary, default build/himando)
# Each GIF is the same animation, frame for frame: gifsicle is given
# himando's and keeps its frames, only coding them its own way.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
himando=${HIMANDO:-$top/build/himando}
command -v gifsicle >/dev/null || {
    echo "bench/gif_size.sh: gifsicle is missing (tools/deps.sh --test installs it)" >&2
    exit 1
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
scripts=("$top/docs/images/check-session.txt" "$@")
printf '%-28s %10s %14s %7s\n' script himando "gifsicle -O3" ratio
for script in "${scripts[@]}"; do
    "$himando" --replay "$script" --gif "$work/himando.gif"
    gifsicle -O3 "$work/himando.gif" -o "$work/gifsicle.gif"
    ours=$(stat -c %s "$work/himando.gif")
    theirs=$(stat -c %s "$work/gifsicle.gif")
    printf '%-28s %10d %14d %7.3f\n' "$(basename "$script")" "$ours" "$theirs" "$(awk -v a="$ours" -v b="$theirs" 'BEGIN { print a / b }')"
done
# The picture in the docs is the one himando makes now.
if ! cmp -s "$work/himando.gif" "$top/docs/images/check-session.gif" && [[ $# -eq 0 ]]; then
    echo "note: docs/images/check-session.gif is not what this build makes of its script"
fi
