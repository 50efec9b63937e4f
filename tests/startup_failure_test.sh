#!/bin/sh
# A start-up failure ends the program with a non-zero status and one line on stderr that names the
# real cause. The program stops inside QApplication, before any window or socket.
# Usage: startup_failure_test.sh <program>
set -u
program=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# expect_failure <what stderr must contain> <env arguments...>
expect_failure() {
    cause=$1
    shift
    env -u DISPLAY -u WAYLAND_DISPLAY "$@" "$program" >"$scratch/out" 2>"$scratch/err" </dev/null
    status=$?
    [ "$status" -ne 0 ] || fail "exited 0 ($*)"
    [ "$status" -lt 128 ] || fail "died of a signal (status $status; $*)"
    [ "$(wc -l <"$scratch/err")" -eq 1 ] || fail "stderr is not one line ($*): $(cat "$scratch/err")"
    grep -q '^meshwright: ' "$scratch/err" || fail "stderr line has no program name: $(cat "$scratch/err")"
    grep -qF "$cause" "$scratch/err" || fail "stderr does not say \"$cause\" ($*): $(cat "$scratch/err")"
    ! grep -qi 'reinstall' "$scratch/err" || fail "generic plugin advice ($*): $(cat "$scratch/err")"
    [ ! -s "$scratch/out" ] || fail "wrote to stdout: $(cat "$scratch/out")"
}

# No platform plugin by that name.
expect_failure 'meshwright-no-such-platform' QT_QPA_PLATFORM=meshwright-no-such-platform
# No display at all, and a display that is not there.
expect_failure 'cannot open the display' QT_QPA_PLATFORM=xcb
expect_failure 'DISPLAY is not set' QT_QPA_PLATFORM=xcb
expect_failure 'cannot open the display' QT_QPA_PLATFORM=xcb DISPLAY=:787
echo ok
