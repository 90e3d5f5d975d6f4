# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the end-to-end scripts: the program's process id and output log, a
# scratch folder removed at the end, failing with the program's output,
# polling, the expected end of the program, the look-ups of its X windows,
# counting a colour's pixels, a box's text through the clipboard, and the
# accessibility bus.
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

pixelsOf() { # <window|root> <crop> <colour>: how many pixels of that colour (RRGGBB) lie in that part of it
    import -window "$1" -depth 8 ppm:- 2>/dev/null \
        | convert - -crop "$2" +repage -depth 8 -format %c histogram:info:- \
        | awk -v colour="#$3" '{for (i = 2; i <= NF; ++i) if (toupper($i) == colour) {n += $1; break}} END {print n + 0}'
}

clipboardHolds() { [ "$(xclip -o -selection clipboard 2>/dev/null)" = "$1" ]; }
clipboardLacks() { ! clipboardHolds "$1"; }
focusedText() { # the focused box's whole text, copied as a user would (Ctrl+A, Ctrl+C)
    # A marker in the clipboard first: a copy that has not landed yet is then
    # waited for instead of read as the text of the copy before.
    local marker="zaverida-e2e copy pending $RANDOM"
    # xclip stays behind to serve the marker; its output must not hold up $(…).
    printf %s "$marker" | xclip -selection clipboard >/dev/null 2>&1
    waitFor clipboardHolds "$marker" || { echo "the clipboard did not take the marker" >&2; return 1; }
    xdotool key ctrl+a ctrl+c
    waitFor clipboardLacks "$marker" || { echo "nothing was copied" >&2; return 1; }
    xclip -o -selection clipboard 2>/dev/null
}

# The accessibility bus for the program, which is to use it even without a
# screen reader (run inside dbus-run-session). Its socket goes into a private
# runtime folder: the default under the home folder would be shared by
# parallel runs.
accessibilityBus() {
    export XDG_RUNTIME_DIR=$work/runtime QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    dbus-update-activation-environment XDG_RUNTIME_DIR
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null \
        || fail "no accessibility bus (run inside dbus-run-session)"
}
