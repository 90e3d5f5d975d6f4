#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Acceptance of the parameter panel on the real program under a window
# manager (run it inside tests/sessions/e2e-session). Everything is seen from
# outside: a box's text through the clipboard (Ctrl+A, Ctrl+C, xclip), the
# runs through the chart's pixels, the error box through the window system.
# Every scenario ends by closing the main window, which must end with 0.
#   acceptance_test.sh <zaverida> <its Form1.ui> typing|tab-order|arrows|start|error-run
set -uo pipefail

app=$1
scenario=$3
here=$(dirname "$0")
. "$here/harness.sh"
readPlaces "$2" SE1 SE2 SE3 SE4 SE5 SE6 SE7 SE8 Se9 Button1
# The error box's text is read through the accessibility bus (the error run
# goes inside dbus-run-session).
[ "$scenario" = error-run ] && accessibilityBus

arrowAt() { # <box> up|down: "x y" of that arrow on the screen
    local x y
    read -r x y <<<"$(arrowOf "$1" "$2")"
    echo $((ox + x)) $((oy + y))
}

# A run's picture is told from the one before it, read before the action
# (chartBefore): two equal reads alone would take the old picture for the new.
chartPicture() { # <file>: the chart's part of the screen
    local window crop
    read -r window crop <<<"$(chartPart)"
    import -window "$window" -depth 8 ppm:- 2>/dev/null | convert - -crop "$crop" +repage -depth 8 "ppm:$1"
}
chartBefore() { chartPicture "$work/chart-before.ppm"; }
chartChanged() { chartPicture "$work/chart.ppm" && ! cmp -s "$work/chart-before.ppm" "$work/chart.ppm"; }
chartUnchanged() { chartPicture "$work/chart.ppm" && cmp -s "$work/chart-before.ppm" "$work/chart.ppm"; }
chartSettled() { # the picture read again a moment later is the same
    mv "$work/chart.ppm" "$work/chart-last.ppm"
    sleep 0.2
    chartPicture "$work/chart.ppm" && cmp -s "$work/chart-last.ppm" "$work/chart.ppm"
}
redAfterRun() { # <what ran>: after chartBefore and the action, its picture settled; its red pixels as $red
    waitUntil chartChanged || fail "the chart did not change after $1"
    waitUntil chartSettled || fail "the chart did not settle after $1"
    red=$(pixelsIn "$work/chart.ppm" +0+0 FF0000)
}

startProgram env LC_ALL=C.UTF-8 "$app"
mappedWindows
dismissSplash

case $scenario in
typing)
    # The focus starts in SE1 with its text selected: typing replaces it.
    [ "$(focusedText)" = 100 ] || fail "SE1 does not start with 100 in focus"
    key End
    typeText "0"
    [ "$(focusedText)" = 1000 ] || fail "typing did not append to SE1"
    typeText "2000"
    key Tab
    expectText SE1 1000
    key ctrl+a
    typeText "a 5"
    [ "$(focusedText)" = 5 ] || fail "a letter or a blank went into SE1"
    setBox Se9 "-5"
    key Tab
    expectText Se9 0
    setBox SE3 "+50"
    key Tab
    expectText SE3 "+50"
    # The C locale's decimal separator is the point; the comma is refused.
    setBox SE5 "1,5"
    expectText SE5 15
    setBox SE5 "1.5"
    key Tab
    expectText SE5 "1.5"
    ;;
tab-order)
    # Distinct numbers, so that the copied text names the focused box.
    declare -A number=([SE1]=11 [SE2]=12 [SE3]=13 [SE4]=14 [SE5]=15 [SE6]=16 [SE7]=17 [SE8]=18 [Se9]=19)
    for box in "${!number[@]}"; do setBox "$box" "${number[$box]}"; done
    clickIntoBox SE1
    for box in SE2 SE3 SE4 SE5 SE6 SE8 SE7 Button1 Se9 SE1; do
        key Tab
        if [ "$box" = Button1 ]; then
            # Space presses the button only while it has the focus.
            chartBefore
            key space
            redAfterRun "Space after Tab from SE7"
            [ "$red" -gt 20 ] || fail "Space after Tab from SE7 drew only $red red pixels"
        else
            [ "$(focusedText)" = "${number[$box]}" ] || fail "Tab did not lead to $box"
        fi
    done
    key shift+Tab
    [ "$(focusedText)" = 19 ] || fail "Shift+Tab from SE1 did not lead to Se9"
    key shift+Tab
    key shift+Tab
    [ "$(focusedText)" = 17 ] || fail "Shift+Tab from Пуск did not lead to SE7"
    ;;
arrows)
    read -r ux uy <<<"$(arrowAt SE1 up)"
    xdotool mousemove "$ux" "$uy" click 1
    expectText SE1 110
    # A hold shorter than the first repeat steps once, on the release.
    xdotool mousemove "$ux" "$uy" mousedown 1 sleep 0.2 mouseup 1
    expectText SE1 120
    # Held for 1.05 s: repeats at 0.4, 0.5 … 1.0 s, and one on the release,
    # 200. Under load the timers fire late, giving fewer steps, never more: the
    # lower bound asks only that the hold repeated (the schedule itself is
    # tst_spin_edit's).
    xdotool mousemove "$ux" "$uy" mousedown 1 sleep 1.05 mouseup 1
    held=$(textOf SE1)
    ((held > 130 && held <= 210)) || fail "holding the arrow 1.05 s gave $held, expected a repeat and at most 210"
    # Dragged off at once and released there: no step at all.
    setBox SE1 500
    xdotool mousemove "$ux" "$uy" mousedown 1 mousemove $((ux - 30)) $((uy + 60)) sleep 0.8 mouseup 1
    expectText SE1 500
    # Down at the minimum stays there.
    read -r dx dy <<<"$(arrowAt SE1 down)"
    setBox SE1 10
    xdotool mousemove "$dx" "$dy" click 1
    expectText SE1 10
    ;;
start)
    [ "$(chartPixels FF0000)" -eq 0 ] || fail "red points before any run"
    chartBefore
    clickStart
    redAfterRun "a click on Пуск"
    first=$red
    [ "$first" -gt 200 ] || fail "a click on Пуск drew only $first red pixels"
    [ "$(chartPixels 0000FF)" -gt 200 ] || fail "a click on Пуск drew no blue points"
    # By keyboard, with one point per series (apart, so that blue hides no
    # red): the new run replaces the old one.
    setBox SE1 500
    setBox Se9 0
    key shift+Tab
    chartBefore
    key Return
    redAfterRun "Return on Пуск"
    single=$red
    [ "$single" -gt 0 ] && [ "$single" -lt $((first / 5)) ] \
        || fail "a one-point run left $single red pixels after $first"
    setBox Se9 100
    key shift+Tab
    chartBefore
    key space
    redAfterRun "Space on Пуск"
    again=$red
    [ "$again" -gt $((single * 5)) ] || fail "Space on Пуск drew $again red pixels"
    # Enter inside a spin edit runs nothing.
    setBox Se9 0
    chartBefore
    key Return
    holdsFor 1 chartUnchanged || fail "Enter in Se9 started a run"
    ;;
error-run)
    chartBefore
    startGrowingRun
    box=$(waitUntil windowNamed zaverida) || fail "no error box after the growing run"
    waitUntil activeIs "$box" || fail "the error box is not active"
    said=$("$here/dialog_texts.py" zaverida)
    grep -qx "Invalid floating point operation." <<<"$said" || fail "the error box says: $said"
    key Return
    waitUntil noWindowNamed zaverida || fail "the error box did not close"
    redAfterRun "the growing run"
    [ "$red" -gt 200 ] || fail "the points before the error are not shown: $red red pixels"
    waitUntil activeIs "$main" || fail "the main window is not active again"
    # The panel is still usable: its texts stand and a next run replaces the points.
    expectText SE7 0
    setBox SE1 500
    setBox Se9 0
    chartBefore
    clickStart
    redAfterRun "the run after the error"
    single=$red
    [ "$single" -gt 0 ] && [ "$single" -lt 200 ] || fail "the run after the error drew $single red pixels"
    noWindowNamed zaverida || fail "the run after the error showed a box"
    ;;
*)
    fail "unknown scenario"
    ;;
esac

running || fail "the program ended during the scenario"
# Closing the main window ends the program with 0.
xdotool windowactivate --sync "$main" 2>/dev/null
key alt+F4
expectExit 0
echo "PASS: $scenario"
