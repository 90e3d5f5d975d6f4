#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The program started where there is no graphical session (over ssh, from a
# console) or where the display named cannot be reached: it says so, in
# Russian and English, and ends with 1; a platform chosen outright still
# starts it.
#   no_display_test.sh <zaverida>
set -uo pipefail

app=$1
. "$(dirname "$0")/harness.sh"

# Neither DISPLAY nor WAYLAND_DISPLAY, nor any other variable.
env -i "$app" >"$log" 2>&1
code=$?
[ "$code" -eq 1 ] || fail "no display: exit code $code, expected 1"
grep -q "нужен графический сеанс" "$log" || fail "no display: no word of the graphical session in Russian"
grep -q "needs a graphical session" "$log" || fail "no display: no word of the graphical session in English"
grep -qi "reinstall" "$log" && fail "no display: Qt's advice to reinstall"

# A display named that no server answers: the same message, naming it.
unreachable() { # <what> <env word>...
    local what=$1
    shift
    env -i XDG_RUNTIME_DIR="$work" "$@" "$app" >"$log" 2>&1
    local code=$?
    [ "$code" -eq 1 ] || fail "$what: exit code $code, expected 1"
    grep -q "не удалось подключиться к графическому сеансу.*$what" "$log" \
        || fail "$what: no word in Russian of the session that could not be reached"
    grep -q "could not connect to the graphical session.*$what" "$log" \
        || fail "$what: no word in English of the session that could not be reached"
    grep -qi "reinstall" "$log" && fail "$what: Qt's advice to reinstall"
}
unreachable DISPLAY=:199 DISPLAY=:199
unreachable WAYLAND_DISPLAY=wayland-99 WAYLAND_DISPLAY=wayland-99

# Chosen by the variable or by Qt's option: the program runs until ended.
runsChosen() { # <what> <env word> <command>...
    local what=$1 variable=$2
    shift 2
    env -i "$variable" timeout 3 "$@" >"$log" 2>&1
    local code=$?
    [ "$code" -eq 124 ] || fail "$what: exit code $code, expected it to run until ended (124)"
    grep -q "graphical session" "$log" && fail "$what: the program says there is no graphical session"
}
runsChosen "QT_QPA_PLATFORM=offscreen" QT_QPA_PLATFORM=offscreen "$app"
runsChosen "-platform offscreen" LC_ALL=C.UTF-8 "$app" -platform offscreen
runsChosen "--platform offscreen" LC_ALL=C.UTF-8 "$app" --platform offscreen
echo PASS
