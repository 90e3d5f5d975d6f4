# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the end-to-end scripts, on top of tests/sessions/session.sh: the
# program started with its output in a log, failing with that output, the
# expected end of the program, the look-ups of its X windows, the user's
# input, the splash's dismissal, the panel's boxes and the chart's pixels, a
# box's text through the clipboard, and the accessibility bus.
# shellcheck shell=bash
. "$(dirname "${BASH_SOURCE[0]}")/../sessions/session.sh"
needs xdotool xprop xwininfo import convert xclip
pid=
log=$work/log

fail() {
    echo "FAIL: $*" >&2
    [ -s "$log" ] && { echo "--- program output:" >&2; cat "$log" >&2; }
    exit 1
}

startProgram() { # <command> [args...]: the program in the background, as $pid
    "$@" >"$log" 2>&1 &
    pid=$!
    started+=("$pid")
}
# The window description's places: what the window shows where, on its inside.
declare -A places=()
readPlaces() { # <window.ui> <widget>...: the places, each of those widgets' among them
    local name rest
    while read -r name rest; do
        places[$name]=$rest
    done < <("$(dirname "${BASH_SOURCE[0]}")/widget_places.py" "$1")
    shift
    for name; do
        [ -n "${places[$name]:-}" ] || fail "the window description places no $name"
    done
}
centreOf() { # <widget>: "x y" of its centre on the window's inside
    local left top width height
    read -r left top width height <<<"${places[$1]}"
    echo $((left + width / 2)) $((top + height / 2))
}
# A spin edit's arrows take the last 15 pixels of its width, the upper one
# above its middle; its text lies left of them.
textSpotOf() { # <spin edit>: "x y" in its text on the window's inside
    local left top width height
    read -r left top width height <<<"${places[$1]}"
    echo $((left + 8)) $((top + height / 2))
}
arrowOf() { # <spin edit> up|down: "x y" of that arrow on the window's inside
    local left top width height
    read -r left top width height <<<"${places[$1]}"
    local y=$((top + height / 4))
    [ "$2" = down ] && y=$((top + height - height / 4))
    echo $((left + width - 8)) "$y"
}

running() { kill -0 "$pid" 2>/dev/null; }
exited() { ! running; }
expectExit() { # <code>: the program ends by itself with that exit code
    waitUntil exited || fail "the program is still running"
    wait "$pid"
    local code=$?
    pid=
    [ "$code" -eq "$1" ] || fail "exit code $code, expected $1"
}

# All conditions: by default xdotool takes a window matching any of them, the
# pid or a pattern, and so any window with a name (mutter 48's frames, drawn
# by its client mutter-x11-frames, bear the title of the window they frame).
programWindows() { xdotool search --all "$@" --pid "$pid" 2>/dev/null; } # [search option]...
programWindow() { # <name> [search option]...: the program's window with that WM_NAME
    local w name=$1
    shift
    for w in $(programWindows "$@"); do
        xprop -id "$w" _NET_WM_NAME WM_NAME | grep -q "= \"$name\"" && { echo "$w"; return 0; }
    done
    return 1
}
windowNamed() { programWindow "$1" --onlyvisible; } # mapped
noWindowNamed() { ! windowNamed "$1" >/dev/null; }
activeIs() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
geometryOf() { # <window|root>: "x y width height" of the window's inside, on the screen
    # "-id root" is no window: xwininfo would wait for the user to pick one.
    local target=(-id "$1")
    [ "$1" = root ] && target=(-root)
    xwininfo "${target[@]}" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
        /^ *Width/ {w=$2} /^ *Height/ {h=$2} END {print x, y, w, h}'
}
frameExtents() { # <window>: "left right top bottom" of the window manager's frame
    xprop -id "$1" _NET_FRAME_EXTENTS | tr -d ',' | awk '{print $3, $4, $5, $6}'
}
fillsWorkArea() { # <window>: its frame covers the work area, the screen but for panels
    local x y w h left right top bottom ax ay aw ah
    read -r x y w h <<<"$(geometryOf "$1")"
    read -r left right top bottom <<<"$(frameExtents "$1")"
    # The whole screen where the window manager names no work area (KWin).
    read -r ax ay aw ah <<<"$(xprop -root _NET_WORKAREA | tr -d ',' | awk 'NF >= 6 {print $3, $4, $5, $6}')"
    [ -n "$ah" ] || read -r ax ay aw ah <<<"$(geometryOf root)"
    [ $((x - left)) -le "$ax" ] && [ $((y - top)) -le "$ay" ] \
        && [ $((x + w + right)) -ge $((ax + aw)) ] && [ $((y + h + bottom)) -ge $((ay + ah)) ]
}
hasState() { # <window> <state>...: _NET_WM_STATE names each (without prefix)
    local states state
    states=$(xprop -id "$1" _NET_WM_STATE)
    shift
    for state; do
        grep -q "_NET_WM_STATE_$state\\b" <<<"$states" || return 1
    done
}
isMaximised() { hasState "$1" MAXIMIZED_HORZ MAXIMIZED_VERT; }
# xdotool's key and click go through the X server like a user's own input,
# so the window manager's bindings (Alt+F4) apply; each is given a moment to
# land before the next.
inputPause=0.15
clickAt() { # <x> <y> [button]: a click there on the screen, with button 1 unless another is named
    xdotool mousemove "$1" "$2" click "${3:-1}"
    sleep "$inputPause"
}
key() { xdotool key --delay 60 "$@"; sleep "$inputPause"; } # <key>...
typeText() { xdotool type --delay 60 -- "$1"; sleep "$inputPause"; } # <text>
# mutter takes a chord only when its modifier was held down a moment before.
pressChord() { xdotool keydown "$1" sleep 0.3 key "$2" sleep 0.3 keyup "$1"; sleep 0.2; }

pixelsIn() { # <picture file|-> <crop> <colour>: how many pixels of that colour (RRGGBB) lie in that part of it
    convert "$1" -crop "$2" +repage -depth 8 -format %c histogram:info:- \
        | awk -v colour="#$3" '{for (i = 2; i <= NF; ++i) if (toupper($i) == colour) {n += $1; break}} END {print n + 0}'
}
pixelsOf() { # <window|root> <crop> <colour>: how many pixels of that colour lie in that part of it
    import -window "$1" -depth 8 ppm:- 2>/dev/null | pixelsIn - "$2" "$3"
}

mappedWindows() { # the program's splash and main window once both are mapped, as $splash and $main
    splash=$(waitUntil windowNamed zaverida) || fail "the splash, under the program's title, is not mapped"
    main=$(waitUntil windowNamed "Заверида") || fail "the main window is not mapped"
}
# The splash's dismissal and the main window's panel. The look-ups are the X
# server's; the Wine tests put probe.exe's in their place.
splashBounds() { geometryOf "$splash"; } # "x y width height" on the screen
mainIsActive() { activeIs "$main"; }
splashIsGone() { noWindowNamed zaverida; }
panelCorner() { geometryOf "$main"; } # "x y …": the main window's inside on the screen
dismissSplash() { # a left click on the splash; the main window's inside then at ox, oy
    local x y width height
    read -r x y width height <<<"$(splashBounds)"
    clickAt $((x + width / 2)) $((y + height / 2))
    waitUntil mainIsActive || fail "the main window did not become active after the click on the splash"
    waitUntil splashIsGone || fail "a click on the splash left it up"
    read -r ox oy _ <<<"$(panelCorner)"
}
clickPanel() { clickAt $((ox + $1)) $((oy + $2)) "${3:-1}"; } # <x> <y> [button] on the main window's inside
clickIntoBox() { clickPanel $(textSpotOf "$1"); } # <box>
clickStart() { clickPanel $(centreOf Button1); }
setBox() { # <box> <text>: replaces its text by typing
    clickIntoBox "$1"
    key ctrl+a
    typeText "$2"
}
textOf() { # <box>: clicks into it and copies its text
    clickIntoBox "$1"
    focusedText
}
expectText() { # <box> <text>
    local actual
    actual=$(textOf "$1")
    [ "$actual" = "$2" ] || fail "$1 shows \"$actual\", expected \"$2\""
}
startGrowingRun() { # a run whose populations outgrow the numbers: it ends in the error box
    setBox SE7 0
    setBox Se9 794
    clickStart
}
# The chart lies below the panel and its gap.
chartPart() { echo "$main" +0+133; } # "<window|root> <crop>"
chartPixels() { # <colour>: how many of the chart's pixels have it
    local window crop
    read -r window crop <<<"$(chartPart)"
    pixelsOf "$window" "$crop" "$1"
}
chartShows() { # <colour>...: points of each colour on the chart
    local colour
    for colour; do
        [ "$(chartPixels "$colour")" -gt 100 ] || return 1
    done
}

clipboardHolds() { [ "$(xclip -o -selection clipboard 2>/dev/null)" = "$1" ]; }
clipboardLacks() { ! clipboardHolds "$1"; }
focusedText() { # the focused box's whole text, copied as a user would (Ctrl+A, Ctrl+C)
    # A marker in the clipboard first: a copy that has not landed yet is then
    # waited for instead of read as the text of the copy before.
    local marker="zaverida-e2e copy pending $RANDOM"
    # xclip stays behind to serve the marker; its output must not hold up $(…).
    printf %s "$marker" | xclip -selection clipboard >/dev/null 2>&1
    waitUntil clipboardHolds "$marker" || { echo "the clipboard did not take the marker" >&2; return 1; }
    xdotool key ctrl+a ctrl+c
    waitUntil clipboardLacks "$marker" || { echo "nothing was copied" >&2; return 1; }
    xclip -o -selection clipboard 2>/dev/null
}

# The accessibility bus for the program, which is to use it even without a
# screen reader (run inside dbus-run-session). Its socket goes into a private
# runtime folder: the default under the home folder would be shared by
# parallel runs.
accessibilityBus() {
    needs dbus-send dbus-update-activation-environment
    # The scripts' own interpreter, whichever python3 comes first on the path.
    /usr/bin/python3 -c 'import pyatspi' 2>/dev/null || missing "the Python module pyatspi" python3-pyatspi
    export XDG_RUNTIME_DIR=$work/runtime QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    # The registry daemon clicks for a screen reader on this display.
    dbus-update-activation-environment XDG_RUNTIME_DIR DISPLAY
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null \
        || fail "no accessibility bus (run inside dbus-run-session; at-spi2-core brings the bus)"
}
