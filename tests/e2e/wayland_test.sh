#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Drives the real program in a Wayland session (run it inside
# tests/sessions/weston-session), through screenshots and clicks on weston's output:
# the splash is in front of the main window at start, a click on it enables
# the main window, "Пуск" then runs, closing ends with 0.
#   wayland_test.sh <zaverida> <its Form1.ui> wayland|wayland-minimised|wayland-held-click|xwayland|
#                   mutter-minimise|mutter-active-at-start|mutter-active-after-click|kwin|
#                   kwin-active-at-start|kwin-active-after-click
# wayland: no X server is named; wayland-minimised: the same, with the main
# window's minimise box clicked before the click on the splash;
# wayland-held-click: a held click on "Пуск" right after the one on the
# splash. xwayland: DISPLAY names weston's Xwayland,
# whose window manager has no stay-on-top layer, so the program stays on
# Wayland there too. mutter-minimise (E2E_COMPOSITOR=mutter) is
# wayland-minimised under mutter, which places the splash itself, not
# centred. mutter-active-at-start and mutter-active-after-click:
# the splash is the active window at start, and again after a click on the
# blocked main window: mutter's Alt+F4 closes it, which ends the program.
# kwin (E2E_COMPOSITOR=kwin): wayland under KWin, which draws the title bars
# itself; kwin-active-at-start and kwin-active-after-click as under mutter.
set -uo pipefail

app=$1
scenario=$3
. "$(dirname "$0")/harness.sh"
readPlaces "$2" Button1

# weston's output is the Xvfb screen from 0,0, which xdotool and import reach.
colours() { # <w>x<h>+<x>+<y>: how many colours that part of the output shows
    import -window root -depth 8 ppm:- 2>/dev/null | convert - -crop "$1" +repage -format %k info:-
}
# The splash picture is a gradient with fish: thousands of colours where the
# main window's chart shows a few.
splashSpot=100x100+462+334 splashClick="512 384"
splashInFront() { [ "$(colours "$splashSpot")" -gt 1000 ]; }
findSplash() { # the splash anywhere on the output, a spot wholly on its picture: the spot and the click follow it
    local x y
    import -window root -depth 8 "$work/output.ppm" 2>/dev/null || return 1
    for ((y = 0; y + 100 <= 768; y += 50)); do
        for ((x = 0; x + 100 <= 1024; x += 50)); do
            if [ "$(convert "$work/output.ppm" -crop "100x100+$x+$y" +repage -format %k info:-)" -gt 3000 ]; then
                splashSpot=100x100+$x+$y splashClick="$((x + 50)) $((y + 50))"
                return 0
            fi
        done
    done
    return 1
}
pixelAt() { # <x> <y>: the output's colour there, as hex digits
    import -window root -depth 8 ppm:- 2>/dev/null | convert - -crop "1x1+$1+$2" -format '%[hex:p]' info:-
}
# The maximised main window covers the output's top right.
windowCovers() { [ "$(pixelAt 1000 80)" != 000000 ]; }

# No picture left there: the spot may lie on the panel's anti-aliased texts.
splashGone() { [ "$(colours "$splashSpot")" -lt 1000 ]; }
# The output below the panel.
chartPart() { echo root 1024x560+0+200; }
# The title bar's boxes and the client area's origin: Qt's own title bar
# (weston, mutter) has a 3-pixel border and is 30 pixels high, KWin's has no
# border and is 37 pixels high.
maximiseBox="984 14" minimiseBox="960 14" closeBox="1007 14" clientOrigin="3 30"
case $scenario in kwin*) maximiseBox="976 18" minimiseBox="946 18" closeBox="1006 18" clientOrigin="0 37" ;; esac

# weston passes a click on only after the pointer moved within the surface.
# The pointer then leaves the places that the checks look at.
clickOnOutput() { # <x> <y>
    xdotool mousemove $(($1 - 5)) $(($2 - 5)) sleep 0.2 mousemove "$1" "$2" sleep 0.2
    clickAt "$1" "$2"
    xdotool mousemove 1000 740
}

# Mesa's EGL driver, unloaded by the time leaks are counted, leaves a leak
# that only a full stack shows to be its own.
[ -n "${ASAN_OPTIONS:-}" ] && export ASAN_OPTIONS=$ASAN_OPTIONS:fast_unwind_on_malloc=0

# The trace of the program's Wayland requests shows how the main window is
# mapped anew after a minimise.
[[ $scenario == *-minimise* ]] && export WAYLAND_DEBUG=client
# Each of the main window's toplevels asks to be maximised before its
# surface's first commit: one mapped restored first may keep the restored
# size as its maximised one. libwayland before 1.23 names an object
# interface@id, since then interface#id.
mapsOfMainWindow() { # "maps restored": its toplevels committed, and those not asked to be maximised first
    awk '
        / -> xdg_wm_base[@#][0-9]+\.get_xdg_surface\(/ { match($0, /wl_surface[@#][0-9]+/); surface = substr($0, RSTART, RLENGTH) }
        / -> xdg_surface[@#][0-9]+\.get_toplevel\(/ {
            match($0, /xdg_toplevel[@#][0-9]+/); toplevel = substr($0, RSTART, RLENGTH); pending = 1; main = maximised = 0
        }
        pending && index($0, " -> " toplevel ".set_title(\"Заверида\")") { main = 1 }
        pending && index($0, " -> " toplevel ".set_maximized()") { maximised = 1 }
        pending && index($0, " -> " surface ".commit()") { pending = 0; maps += main; restored += main && !maximised }
        END { print maps + 0, restored + 0 }' "$log"
}

case $scenario in
wayland | wayland-minimised | wayland-held-click | mutter-* | kwin*) startProgram env -u DISPLAY -u QT_QPA_PLATFORM "$app" ;;
xwayland) startProgram env -u QT_QPA_PLATFORM DISPLAY="$XWAYLAND_DISPLAY" "$app" ;;
*) fail "unknown scenario $scenario" ;;
esac

# mutter places the splash, the main window's transient child, itself:
# mutter 43 at 50,50 of its output, mutter 48 as a dialog over its parent,
# centred across it and a third of the way down. It is looked for anywhere
# once the main window covers the output, then kept to that spot.
if [[ $scenario == mutter-* ]]; then
    waitUntil windowCovers || fail "no main window at start"
    waitUntil findSplash || fail "the splash is not in front at start"
else
    waitUntil splashInFront || fail "the splash is not in front at start"
fi
running || fail "the program ended at start"
if [ "$scenario" = xwayland ]; then
    [ -z "$(DISPLAY=$XWAYLAND_DISPLAY programWindows)" ] \
        || fail "the program chose X11 under a window manager without a stay-on-top layer"
fi

if [[ $scenario == *-active-* ]]; then
    # Start-up ends with the main window on the screen and the splash's
    # activation asked for once the main window has had it; an Alt+F4 in
    # between goes to the main window, which refuses it, so it is pressed
    # again until the splash has the activation.
    waitUntil windowCovers || fail "no main window at start"
    if [[ $scenario == *-active-after-click ]]; then
        clickOnOutput 700 600
        holdsFor 2 splashInFront || fail "the splash left the front after a click on the main window"
    fi
    xdotool mousemove $splashClick
    closedByAltF4() { pressChord alt F4; sleep 1; exited; }
    waitUntil closedByAltF4 || fail "Alt+F4 did not close the splash: it is not the active window"
    expectExit 0
    echo "PASS: $scenario"
    exit 0
fi

if [ "$scenario" = wayland-held-click ]; then
    # A click on "Пуск" at once after the one on the splash, held as a hand
    # holds it: weston activates the main window with the press, and the
    # press must still count.
    waitUntil windowCovers || fail "no main window at start"
    clickOnOutput $splashClick
    read -r x y <<<"$(centreOf Button1)"
    read -r left top <<<"$clientOrigin"
    xdotool sleep 0.2 mousemove $((left + x - 5)) $((top + y - 5)) sleep 0.1 mousemove $((left + x)) $((top + y)) \
        mousedown 1 sleep 0.3 mouseup 1 mousemove 1000 740
    waitUntil chartShows FF0000 || fail "a held click on Пуск that activated the main window did not run"
    clickOnOutput $closeBox
    expectExit 0
    echo "PASS: $scenario"
    exit 0
fi

splashOverMaximised() { windowCovers && splashInFront; }
# The maximise box, left of the close box, leaves the disabled window
# maximised: the output's top right stays covered.
clickOnOutput $maximiseBox
if [[ $scenario == kwin* ]]; then
    holdsFor 1.5 windowCovers || fail "the disabled main window was restored from maximised"
    # KWin activates the main window on a click on its title bar; the splash
    # may then stand elsewhere in front of it, so it is looked for anywhere.
    waitUntil findSplash || fail "the splash left the front"
else
    holdsFor 1.5 splashOverMaximised || fail "the disabled main window was restored from maximised, or the splash left the front"
fi

if [[ $scenario == *-minimise* ]]; then
    # The minimise box: the disabled window shows again at once, mapped anew
    # (its second map in the trace); mutter would hide the splash with it,
    # out of reach.
    clickOnOutput $minimiseBox
    mappedAgain() { local maps; read -r maps _ <<<"$(mapsOfMainWindow)"; [ "$maps" -ge 2 ]; }
    waitUntil mappedAgain || fail "the main window was not mapped anew after a click on its minimise box"
    waitUntil windowCovers || fail "the disabled main window stayed minimised"
    if [ "$scenario" = mutter-minimise ]; then
        waitUntil splashInFront || fail "the splash went with the minimised main window"
    else
        waitUntil findSplash || fail "the splash went with the minimised main window"
    fi
    holdsFor 1.5 splashOverMaximised || fail "the main window or the splash left the screen again after the minimise"
fi

clickOnOutput $splashClick
waitUntil splashGone || fail "a click on the splash left it up"
waitUntil windowCovers || fail "no main window after the click on the splash"

# Maximised at 0,0 under its title bar; "Пуск" on the client area as the
# window description places it.
chartShows FF0000 && fail "red points before the first run"
read -r x y <<<"$(centreOf Button1)"
read -r left top <<<"$clientOrigin"
clickOnOutput $((left + x)) $((top + y))
waitUntil chartShows FF0000 || fail "no red carp points after a run"
chartShows 0000FF || fail "no blue crucian carp points after a run"
running || fail "the program ended on the run"

# The close box at the right end of the title bar.
clickOnOutput $closeBox
expectExit 0
if [[ $scenario == *-minimise* ]]; then
    read -r maps restored <<<"$(mapsOfMainWindow)"
    # At start and once more; fewer in the trace is a trace this reading misses.
    [ "$maps" -ge 2 ] || fail "the Wayland trace shows $maps maps of the main window, not one at start and one after the minimise"
    [ "$restored" -eq 0 ] || fail "the main window was mapped restored after its minimise"
fi
echo "PASS: $scenario"
