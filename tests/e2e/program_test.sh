#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Drives the real program under a window manager (run it inside
# scripts/e2e-session): the splash comes up centred, on top and active over
# the maximised, disabled main window; each way of ending gives exit code 0;
# once the splash is gone, "Пуск" fills the chart.
#   program_test.sh <zaverida> dismiss|splash-close|run
set -uo pipefail

source "$(dirname "$0")/program_session.sh"

isMapped() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
isUnmapped() { ! isMapped "$1"; }
stackIndex() { # <window>: its place in the window manager's stacking order, bottom first
    xprop -root _NET_CLIENT_LIST_STACKING | tr -d ',' | tr ' ' '\n' | grep '^0x' \
        | awk -v id="$(printf '0x%x' "$1")" '$0 == id {print NR}'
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
# xdotool's key and click go through the X server like a user's own input,
# so the window manager's bindings (Alt+F4) apply.
clickAt() { xdotool mousemove "$1" "$2" click "$3"; }
clickCloseBox() { # <window>: the close box, the rightmost button of its title bar
    local x y w h left right top
    read -r x y w h <<<"$(geometryOf "$1")"
    read -r left right top <<<"$(xprop -id "$1" _NET_FRAME_EXTENTS | tr -d ',' | awk '{print $3, $4, $5}')"
    clickAt $((x + w - 8)) $((y - top / 2)) 1
    sleep 0.2
}
pressKey() { xdotool key "$1"; sleep 0.2; }
chartPixels() { # <window> <colour>: how many pixels of that colour lie below the panel
    import -window "$1" -depth 8 ppm:- 2>/dev/null \
        | convert - -crop +0+133 +repage -depth 8 -format %c histogram:info:- \
        | awk -v colour="#$2" '{for (i = 2; i <= NF; ++i) if (toupper($i) == colour) n = $1 + 0} END {print n + 0}'
}

"$app" >"$log" 2>&1 &
pid=$!

splash=$(waitFor windowNamed Form2) || fail "the splash is not mapped"
main=$(waitFor windowNamed "Заверида") || fail "the main window is not mapped"

read -r sx sy sw sh <<<"$(geometryOf "$splash")"
read -r width height <<<"$(xdpyinfo 2>/dev/null | awk '/dimensions:/ {split($2, d, "x"); print d[1], d[2]}')"
[ "$sw $sh" = "500 375" ] || fail "splash size $sw x $sh"
[ "$sx $sy" = "$(((width - 500) / 2)) $(((height - 375) / 2))" ] || fail "splash at $sx,$sy, not centred"
xprop -id "$main" _NET_WM_STATE | grep -q MAXIMIZED_HORZ || fail "main window not maximised"
xprop -id "$main" _NET_WM_STATE | grep -q MAXIMIZED_VERT || fail "main window not maximised"
waitFor activeIs "$splash" || fail "the splash is not the active window"
[ "$(stackIndex "$splash")" -gt "$(stackIndex "$main")" ] || fail "the splash is not above the main window"

case $scenario in
dismiss)
    clickAt $((sx + 250)) $((sy + 20)) 1 # on the title, which lies under the click area
    waitFor isUnmapped "$splash" || fail "a left click left the splash up"
    waitFor activeIs "$main" || fail "the main window is not active after the click"
    running || fail "the program ended on the click"

    # Restored from maximised, the frame's corner is at the designed place and
    # the inside has the designed client size.
    clickAt 300 2 1
    xdotool click --repeat 2 --delay 80 1
    waitFor sh -c "! xprop -id $main _NET_WM_STATE | grep -q MAXIMIZED" || fail "the main window was not restored"
    read -r mx my mw mh <<<"$(geometryOf "$main")"
    read -r left top <<<"$(xprop -id "$main" _NET_FRAME_EXTENTS | tr -d ',' | awk '{print $3, $5}')"
    [ "$((mx - left)) $((my - top)) $mw $mh" = "106 110 632 404" ] \
        || fail "restored to $((mx - left)),$((my - top)) with inside $mw x $mh"
    clickCloseBox "$main"
    expectExit 0
    ;;
splash-close)
    clickAt $((sx + 100)) $((sy + 200)) 3
    pressKey Escape
    pressKey Return
    pressKey space
    xdotool mousemove $((sx + 100)) $((sy + 200)) mousedown 1 mousemove 10 $((height - 10)) mouseup 1
    sleep 0.3
    isMapped "$splash" || fail "the splash went away without a left click on it"
    activeIs "$splash" || fail "the splash lost the activation"

    # The disabled main window neither keeps the activation nor closes.
    xdotool windowactivate "$main" 2>/dev/null
    sleep 0.3
    waitFor activeIs "$splash" || fail "the disabled main window kept the activation"
    clickCloseBox "$main"
    running || fail "closing the disabled main window ended the program"
    isMapped "$main" || fail "closing the disabled main window hid it"

    waitFor activeIs "$splash" || fail "the splash lost the activation to the main window"
    pressKey alt+F4
    expectExit 0
    ;;
run)
    clickAt $((sx + 250)) $((sy + 200)) 1
    waitFor activeIs "$main" || fail "the main window is not active after the click"
    read -r mx my mw mh <<<"$(geometryOf "$main")"
    [ "$(chartPixels "$main" FF0000)" -eq 0 ] || fail "red points before the first run"
    # "Пуск" stands at 548, 76 (81 x 21) on the panel at the client's top-left.
    clickAt $((mx + 588)) $((my + 86)) 1
    chartShows() { [ "$(chartPixels "$main" "$1")" -gt 100 ]; }
    waitFor chartShows FF0000 || fail "no red carp points after a run"
    chartShows 0000FF || fail "no blue crucian carp points after a run"
    running || fail "the program ended on the run"
    clickCloseBox "$main"
    expectExit 0
    ;;
*)
    fail "unknown scenario $scenario"
    ;;
esac
echo "PASS: $scenario"
