# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the end-to-end scripts: the program's process id and output log, a
# scratch folder removed at the end, failing with the program's output,
# polling, the expected end of the program, and the look-ups of its X windows.
# shellcheck shell=bash
pid=
work=$(mktemp -d)
log=$work/log
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    [ -s "$log" ] && { echo "--- program output:" >&2; cat "$log" >&2; }
    exit 1
}

# Polls a condition for up to five seconds.
waitFor() {
    for _ in $(seq 50); do
        "$@" && return 0
        sleep 0.1
    done
    "$@"
}

running() { kill -0 "$pid" 2>/dev/null; }
exited() { ! running; }
expectExit() { # <code>: the program ends by itself with that exit code
    waitFor exited || fail "the program is still running"
    wait "$pid"
    local code=$?
    pid=
    [ "$code" -eq "$1" ] || fail "exit code $code, expected $1"
}

windowNamed() { # <name>: the program's mapped window with that WM_NAME
    local w
    for w in $(xdotool search --onlyvisible --pid "$pid" . 2>/dev/null); do
        xprop -id "$w" _NET_WM_NAME WM_NAME | grep -q "= \"$1\"" && { echo "$w"; return 0; }
    done
    return 1
}
noWindowNamed() { ! windowNamed "$1" >/dev/null; }
activeIs() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
geometryOf() { # <window>: "x y width height" of the window's inside, on the screen
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
        /^ *Width/ {w=$2} /^ *Height/ {h=$2} END {print x, y, w, h}'
}
