#!/bin/sh
# A start-up failure ends the program with a non-zero status and one line on stderr. No platform
# plugin by that name exists, so the program stops inside QApplication, before any window or socket.
# Usage: startup_failure_test.sh <program>
set -u
program=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=meshwright-no-such-platform \
    "$program" >"$scratch/out" 2>"$scratch/err" </dev/null
status=$?
[ "$status" -ne 0 ] || fail "exited 0"
[ "$status" -lt 128 ] || fail "died of a signal (status $status)"
[ "$(wc -l <"$scratch/err")" -eq 1 ] || fail "stderr is not one line: $(cat "$scratch/err")"
grep -q '^meshwright: ' "$scratch/err" || fail "stderr line has no program name: $(cat "$scratch/err")"
[ ! -s "$scratch/out" ] || fail "wrote to stdout: $(cat "$scratch/out")"
echo ok
