#!/usr/bin/env bash
# lintian finds nothing in the package, down to the pedantic and the
# experimental tags, except two that come from this build's compiler flags:
# the suite's build is not made with dpkg-buildflags' hardening, which
# tools/package.sh uses (its package has no tag at all).
set -uo pipefail
source "$(dirname "$0")/deb_lib.bash"
out=$(lintian --fail-on none --display-info --pedantic --display-experimental "$deb" 2>&1) ||
    fail "lintian could not check $deb: $out"
[[ -n $out ]] && echo "$out"
# the suite's build: no fortified functions (CPPFLAGS), no bind-now (LDFLAGS),
# in the program and in the window's library
tolerated='^I: himando: (hardening-no-fortify-functions|hardening-no-bindnow) \[usr/(bin/himando|lib/[a-z0-9_-]+/himando/himando-window\.so)\]$'
tags=$(grep -E '^[EWIPX]: ' <<<"$out" | grep -Ev "$tolerated")
[[ -z $tags ]] || fail "lintian: $tags"
echo "PASS"
