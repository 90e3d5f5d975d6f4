# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the end-to-end scripts, which take <zaverida> <scenario>: the
# program's output log, its end with the script, fail(), and the look-ups
# of its windows.
# shellcheck shell=bash
app=$1
scenario=$2
pid=
log=$(mktemp)
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
    rm -f "$log"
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

windowNamed() { # <name>: the program's mapped window with that WM_NAME
    local w
    for w in $(xdotool search --onlyvisible --pid "$pid" . 2>/dev/null); do
        xprop -id "$w" _NET_WM_NAME WM_NAME | grep -q "= \"$1\"" && { echo "$w"; return 0; }
    done
    return 1
}
activeIs() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
geometryOf() { # <window>: "x y width height" of the window's inside, on the screen
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
        /^ *Width/ {w=$2} /^ *Height/ {h=$2} END {print x, y, w, h}'
}
