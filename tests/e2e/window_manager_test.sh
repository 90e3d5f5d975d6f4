#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The window rules under the window managers of the common desktops (run it
# inside E2E_WM=<name> tests/sessions/e2e-session): the splash is the active
# window from the start, off the taskbar and the pager under the program's title,
# and the disabled main window never demands attention;
# whatever activates the disabled main window hands the activation back to
# the splash; the splash cannot be moved or sized, and a click anywhere on it
# dismisses it even where the window manager maximised it; whatever the window
# manager or a pager did to the disabled main window, it comes back at the
# dismissal as at start: on the workspace in view, unshaded, not full-screen,
# maximised from its designed bounds, and never kept above the others;
# minimised, it comes back mapped and active, and the splash stays up
# meanwhile.
#   window_manager_test.sh <zaverida> start|frame-click|splash-fixed|splash-maximised|restore|dismissed-restore|
#                          keep-above|minimise
set -uo pipefail

app=$1
scenario=$2
. "$(dirname "$0")/harness.sh"
needs wmctrl

closeByKeyboard() { # the splash's close, as the user gives it
    pressChord alt F4
    expectExit 0
}
dismiss() { # a left click on the splash where it stands now, near its far corner
    local x y w h
    read -r x y w h <<<"$(geometryOf "$splash")"
    clickAt $((x + w - 3)) $((y + h - 3))
    waitUntil eval '! windowNamed zaverida >/dev/null' || fail "a left click near its corner left the splash up"
    waitUntil activeIs "$main" || fail "the main window is not active after the click"
}
splashStaysActive() { # <what was done>: the splash has the activation after it, and keeps it a while
    # mutter focuses a window at a press on its frame, the disabled one too,
    # which hands the activation back: on a loaded machine that takes a moment.
    waitUntil activeIs "$splash" || fail "the splash did not get the activation back after $1"
    holdsFor 1 activeIs "$splash" || fail "the splash lost the activation after $1"
    running || fail "the program ended after $1"
}
backMaximised() { # the main window maximised over the work area again
    waitUntil isMaximised "$main" || fail "the main window is not maximised"
    waitUntil fillsWorkArea "$main" || fail "the main window does not fill the work area: $(geometryOf "$main"), frame $(frameExtents "$main"), $(xprop -id "$main" _NET_WM_STATE)"
}
restoredToDesign() { # behind the maximised state, the designed bounds; then the close
    # The frame's corner at 106,110, the inside as the description gives it.
    wmctrl -i -r "$main" -b remove,maximized_vert,maximized_horz
    waitUntil eval '! isMaximised "$main"' || fail "the main window was not restored"
    designed() {
        read -r mx my mw mh <<<"$(geometryOf "$main")"
        read -r left _ top _ <<<"$(frameExtents "$main")"
        [ "$((mx - left)) $((my - top)) $mw $mh" = "106 110 632 404" ]
    }
    waitUntil designed || fail "restored to $((mx - left)),$((my - top)) with inside $mw x $mh, frame $(frameExtents "$main")"
    wmctrl -i -c "$main"
    expectExit 0
}
titleBarSpot() { # "x y" on the main window's title bar, clear of its buttons
    local x y w h top
    read -r x y w h <<<"$(geometryOf "$main")"
    read -r _ _ top _ <<<"$(frameExtents "$main")"
    echo $((x + w / 3)) $((y - top / 2))
}

startProgram "$app"
mappedWindows
waitUntil activeIs "$splash" || fail "the splash is not the active window at start"
read -r startX startY startW startH <<<"$(geometryOf "$splash")"

case $scenario in
start)
    hasState "$splash" SKIP_TASKBAR SKIP_PAGER || fail "the splash has a taskbar or pager entry of its own"
    hasState "$main" SKIP_TASKBAR && fail "the main window has no taskbar entry"
    # A desktop would tell the user that the waiting program needs them.
    # mutter 48 raises the flag as it maps the window: it is taken back at once.
    waitUntil eval '! hasState "$main" DEMANDS_ATTENTION' || fail "the disabled main window demands attention"
    holdsFor 2 eval '! hasState "$main" DEMANDS_ATTENTION' || fail "the disabled main window demands attention again"
    closeByKeyboard
    ;;
frame-click)
    # The body and the close box first, while the window stands maximised
    # clear of the splash: KWin lets the title's drag move it.
    read -r x y w h <<<"$(geometryOf "$main")"
    read -r _ _ top _ <<<"$(frameExtents "$main")"
    clickAt $((x + 20)) $((y + h - 20))
    splashStaysActive "a click on the main window"
    clickAt $((x + w - 8)) $((y - top / 2))
    splashStaysActive "a click on the main window's close box"
    read -r tx ty <<<"$(titleBarSpot)"
    xdotool mousemove "$tx" "$ty" click --repeat 2 --delay 80 1
    splashStaysActive "a double click on the main window's title"
    xdotool mousemove "$tx" "$ty" mousedown 1 mousemove $((tx + 50)) $((ty + 80)) mousemove $((tx + 100)) $((ty + 160)) mouseup 1
    splashStaysActive "a drag of the main window's title"
    closeByKeyboard
    ;;
splash-fixed)
    # The window managers' keyboard move and size: arrows, then Return.
    for chord in F7 F8; do
        pressChord alt "$chord"
        xdotool key Right Right Right Down Down
        sleep 0.2
        xdotool key Return
        sleep 0.3
    done
    atStart() { [ "$(geometryOf "$splash")" = "$startX $startY $startW $startH" ]; }
    holdsFor 1 atStart || fail "the splash was moved or sized to $(geometryOf "$splash")"
    if [ "${E2E_WM:-}" = kwin ]; then
        # KWin binds neither key. It offers no resize where the size hints
        # fix the size; its window menu moves any window: More Actions, Move.
        # The splash goes back once the move ends.
        xprop -id "$splash" _NET_WM_ALLOWED_ACTIONS | grep -q ACTION_RESIZE && fail "KWin offers to resize the splash"
        pressChord alt F3
        for key in m m Right Right Right Down Down; do
            xdotool key "$key"
            sleep 0.2
        done
        atStart && fail "KWin's window menu did not move the splash"
        xdotool key Return
        waitUntil atStart || fail "the splash stays moved to $(geometryOf "$splash")"
        splashStaysActive "a move through the window menu"
    fi
    dismiss
    ;;
splash-maximised)
    # fluxbox maximises even a window that withdrew the function.
    pressChord alt F10
    grownToScreen() { read -r _ _ w _ <<<"$(geometryOf "$splash")" && [ "$w" -gt 500 ]; }
    waitUntil grownToScreen || fail "the window manager did not maximise the splash"
    dismiss
    ;;
restore)
    # As a pager, or the window manager's own menu and buttons, would ask.
    wmctrl -i -r "$main" -b add,fullscreen
    sleep 0.3
    wmctrl -i -r "$main" -b remove,fullscreen
    wmctrl -i -r "$main" -b remove,maximized_vert,maximized_horz
    sleep 0.3
    wmctrl -i -r "$main" -e 0,300,200,400,300
    sleep 0.3
    wmctrl -i -r "$main" -b add,maximized_vert,maximized_horz
    sleep 0.3
    wmctrl -i -r "$main" -b add,fullscreen
    wmctrl -i -r "$main" -b add,shaded
    # KWin starts with one workspace: a second one, as a pager adds it.
    [ "$(xprop -root _NET_NUMBER_OF_DESKTOPS | awk '{print $3}')" -gt 1 ] || wmctrl -n 2
    sleep 0.3
    splashDesktop=$(xprop -id "$splash" _NET_WM_DESKTOP | awk '{print $3}')
    wmctrl -i -r "$main" -t $((1 - splashDesktop))
    sleep 0.5
    dismiss
    # On the splash's workspace, which stays in view: KWin would otherwise
    # switch to the main window's workspace as it activates the window.
    onSplashDesktop() {
        [ "$(xprop -id "$main" _NET_WM_DESKTOP | awk '{print $3}')" = "$splashDesktop" ] \
            && [ "$(xprop -root _NET_CURRENT_DESKTOP | awk '{print $3}')" = "$splashDesktop" ]
    }
    waitUntil onSplashDesktop || fail "the main window is on another workspace, or the workspace in view changed"
    waitUntil eval '! hasState "$main" SHADED' || fail "the main window stays shaded"
    waitUntil eval '! hasState "$main" FULLSCREEN' || fail "the main window stays full-screen: $(xprop -id "$main" _NET_WM_STATE)"
    backMaximised
    restoredToDesign
    ;;
keep-above)
    # As a pager or the window menu would ask: taken back at once, for good.
    # Asked again until the states are seen to change: the request landed.
    xprop -spy -id "$main" _NET_WM_STATE >"$work/states" 2>/dev/null &
    started+=("$!")
    waitUntil test -s "$work/states" || fail "no states of the main window"
    askedAbove() {
        wmctrl -i -r "$main" -b add,above
        sleep 0.2
        [ "$(wc -l <"$work/states")" -gt 1 ]
    }
    waitUntil askedAbove || fail "the window manager changed no state of the main window"
    waitUntil eval '! hasState "$main" ABOVE' || fail "the disabled main window stays above the others"
    holdsFor 1 eval '! hasState "$main" ABOVE' || fail "the disabled main window is above the others again"
    splashStaysActive "keep-above on the main window"
    dismiss
    hasState "$main" ABOVE && fail "the main window is above the others after the dismissal"
    wmctrl -i -c "$main"
    expectExit 0
    ;;
dismissed-restore)
    # Nothing done to the main window but the dismissal.
    dismiss
    backMaximised
    restoredToDesign
    ;;
minimise)
    # KWin minimises the blocked window although it withdrew the function.
    xdotool windowminimize "$main"
    waitUntil noWindowNamed "Заверида" || fail "the main window was not minimised"
    splashStaysActive "the main window's minimise"
    windowNamed zaverida >/dev/null || fail "the splash went with the minimised main window"
    dismiss
    windowNamed "Заверида" >/dev/null || fail "the main window is not mapped again"
    backMaximised
    wmctrl -i -c "$main"
    expectExit 0
    ;;
*)
    fail "unknown scenario $scenario"
    ;;
esac
echo "PASS: $scenario"
