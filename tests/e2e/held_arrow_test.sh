#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A held arrow button of SE1 under a real window manager: while the left button
# is down, the text menu opens (by the right button beside the arrow, or by the
# Menu key) and takes the release. The box must stop stepping for good, even
# with the pointer back over the arrow. Run it inside tests/sessions/e2e-session.
#   held_arrow_test.sh <zaverida> <its Form1.ui> right-button|menu-key
set -uo pipefail

app=$1
scenario=$3
. "$(dirname "$0")/harness.sh"
readPlaces "$2" SE1

popupShown() { # a popup of the program (mapped past the window manager) is up
    local w
    for w in $(programWindows --onlyvisible); do
        xwininfo -id "$w" | grep -q 'Override Redirect State: yes' && return 0
    done
    return 1
}
popupGone() { ! popupShown; }

startProgram "$app"
mappedWindows
waitUntil activeIs "$splash" || fail "the splash is not active"
dismissSplash

# The text beside SE1's upper arrow, on the arrow's row.
read -r x y <<<"$(arrowOf SE1 up)"
arrowX=$((ox + x)) arrowY=$((oy + y))
read -r x _ <<<"$(textSpotOf SE1)"
textX=$((ox + x))

xdotool mousemove "$arrowX" "$arrowY" mousedown 1
sleep 1
case $scenario in
right-button)
    xdotool mousemove "$textX" "$arrowY"
    sleep 0.1
    xdotool click 3
    ;;
menu-key)
    xdotool key Menu
    ;;
*)
    fail "unknown scenario $scenario"
    ;;
esac
waitUntil popupShown || fail "no text menu came up"
xdotool mouseup 1
sleep 0.2
xdotool key Escape
waitUntil popupGone || fail "the text menu did not close"
xdotool mousemove "$arrowX" "$arrowY"
sleep 0.3

first=$(focusedText)
[ "$first" -gt 100 ] 2>/dev/null || fail "the held arrow did not step: SE1 shows '$first'"
[ "$first" -lt 1000 ] || fail "SE1 ran to its maximum: '$first'"
showsStill() { [ "$(focusedText)" = "$1" ]; }
holdsFor 2 showsStill "$first" || fail "SE1 went on stepping after the release was lost: $first, then $(focusedText)"

kill "$pid"
wait "$pid" 2>/dev/null
pid=
