#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Drives the real program under a window manager (run it inside
# tests/sessions/e2e-session): from the first frame on the screen, the splash stands
# painted where it belongs and the main window appears only maximised below
# it; the splash comes up centred, on top and active over
# the maximised, disabled main window, which the window manager may not move,
# size or maximise; each way of ending gives exit code 0; once the splash is
# gone, the main window is maximised and active and "Пуск" fills the chart;
# under a Russian system Qt's own text menu reads Russian (menu-language runs
# inside dbus-run-session); restored from maximised on a small screen, the
# window stays on it and "Пуск" runs (restore, with E2E_SCREEN 640x480x24 or
# 800x600x24).
#   program_test.sh <zaverida> <its Form1.ui> first-picture|dismiss|splash-close|minimised|menu-language|run|restore
set -uo pipefail

app=$1
scenario=$3
. "$(dirname "$0")/harness.sh"
readPlaces "$2" SE1 Button1
needs xdpyinfo compare display

isMapped() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
isUnmapped() { ! isMapped "$1"; }
stackIndex() { # <window>: its place in the window manager's stacking order, bottom first
    xprop -root _NET_CLIENT_LIST_STACKING | tr -d ',' | tr ' ' '\n' | grep '^0x' \
        | awk -v id="$(printf '0x%x' "$1")" '$0 == id {print NR}'
}
allowedActions() { # <window>: the window manager's actions for it, one a line, without prefix
    xprop -id "$1" _NET_WM_ALLOWED_ACTIONS | sed 's/^[^=]*= //' | tr -d ' ' | tr ',' '\n' | sed 's/^_NET_WM_ACTION_//'
}
panelPicture() { # <window> <file>: the labels at the panel's left, clear of the splash and of SE1
    import -window "$1" -depth 8 -crop 205x125+0+0 +repage "$2" 2>/dev/null
}
clickCloseBox() { # <window>: the close box, the rightmost button of its title bar
    local x y w h top
    read -r x y w h <<<"$(geometryOf "$1")"
    read -r _ _ top _ <<<"$(frameExtents "$1")"
    clickAt $((x + w - 8)) $((y - top / 2))
}
restoreFromMaximised() { # <window>: a double click on its title bar; "x y" of its frame's corner then
    clickAt 300 2
    xdotool click --repeat 2 --delay 80 1
    waitUntil sh -c "! xprop -id $1 _NET_WM_STATE | grep -q MAXIMIZED" || fail "the main window was not restored"
    local x y left top
    read -r x y _ _ <<<"$(geometryOf "$1")"
    read -r left _ top _ <<<"$(frameExtents "$1")"
    echo $((x - left)) $((y - top))
}

# A Russian system: the locale made in a private folder where the system has
# none (localedef needs no root for that), and the accessibility bus up before
# the program starts, so that the program's menus can be read through it.
russianSystem() {
    if ! locale -a 2>/dev/null | grep -qix 'ru_RU.utf-\?8'; then
        mkdir -p "$work/locales"
        localedef -i ru_RU -f UTF-8 "$work/locales/ru_RU.UTF-8" 2>/dev/null \
            || fail "cannot make the ru_RU.UTF-8 locale (package locales)"
        export LOCPATH=$work/locales
    fi
    export LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8
    unset LANGUAGE
    accessibilityBus
}
# The screen from the start, frame by frame: the program stays stopped while
# a frame is looked at, so that no state of its windows goes by unseen. The
# root has a colour of its own, which a window mapped but not painted yet
# shows, as it shows the desktop to a user.
rootColour=FF00FF
paintRoot() {
    convert -size 8x8 "xc:#$rootColour" "$work/root.png"
    # display's exit code is 1 even where it painted the root: the screen tells.
    display -window root "$work/root.png"
    [ "$(import -window root -crop 1x1+0+0 -depth 8 -format '%[hex:p]' info:- 2>/dev/null)" = "$rootColour" ] \
        || fail "cannot paint the root window"
}
frameLook() { # <crop>: "colours rootPixels" in that part of the frame
    convert "$work/frame.ppm" -crop "$1" +repage -depth 8 -format %c histogram:info:- \
        | awk -v colour="#$rootColour" '{++colours; for (i = 2; i <= NF; ++i) if (toupper($i) == colour) root += $1}
            END {print colours + 0, root + 0}'
}
frames=0
splashPainted() { # <splash>: its picture fills it; false while nothing is painted there
    local sx sy sw sh colours root
    read -r sx sy sw sh <<<"$(geometryOf "$1")"
    [ "$sx $sy $sw $sh" = "$(((width - 500) / 2)) $(((height - 375) / 2)) 500 375" ] \
        || fail "frame $frames: the splash stands at $sx,$sy, $sw x $sh"
    read -r colours root <<<"$(frameLook "${sw}x$sh+$sx+$sy")"
    [ "$colours" -eq 1 ] && [ "$root" -gt 0 ] && return 1
    # The picture is a gradient with fish: thousands of colours.
    [ "$colours" -gt 1000 ] && [ "$root" -eq 0 ] \
        || fail "frame $frames: the splash shows $colours colours, $root pixels of the desktop, not its picture"
}
mainPainted() { # <main> <splash>: it fills the screen below the splash; false while its chart is unpainted
    fillsWorkArea "$1" || fail "frame $frames: the main window stands at $(geometryOf "$1"), not maximised"
    [ "$(stackIndex "$2")" -gt "$(stackIndex "$1")" ] || fail "frame $frames: the splash is below the main window"
    local colours root
    read -r colours root <<<"$(frameLook "100x100+0+$((height - 100))")"
    [ "$root" -eq 0 ]
}
framesSettled() { # one frame looked at: true once both windows stand painted
    local splash main
    # Qt's unmapped leader window bears the application's name too.
    splash=$(windowNamed zaverida)
    main=$(windowNamed "Заверида")
    [ -z "$splash$main" ] && return 1
    frames=$((frames + 1))
    import -window root -depth 8 "$work/frame.ppm" 2>/dev/null || fail "no screenshot of frame $frames"
    [ -n "$splash" ] || fail "frame $frames: the main window is on the screen without the splash"
    if ! splashPainted "$splash"; then
        [ -z "$main" ] || fail "frame $frames: the main window is on the screen before the splash's picture"
        return 1
    fi
    [ -n "$main" ] && mainPainted "$main" "$splash"
}
stoppedWhileLooking() {
    kill -STOP "$pid"
    framesSettled
    local settled=$?
    kill -CONT "$pid"
    return $settled
}

read -r width height <<<"$(xdpyinfo 2>/dev/null | awk '/dimensions:/ {split($2, d, "x"); print d[1], d[2]}')"
[ "$scenario" = menu-language ] && russianSystem
[ "$scenario" = first-picture ] && paintRoot
startProgram "$app"
if [ "$scenario" = first-picture ]; then
    # Short steps: the program runs only between two looks.
    # The program runs only between two looks, each a screenshot: on a loaded
    # machine the start-up takes many, so the wait gets most of the test's time.
    waitBudget=70 waitStep=0.01 waitUntil stoppedWhileLooking \
        || fail "the windows did not stand painted after $frames frames"
fi

mappedWindows

read -r sx sy sw sh <<<"$(geometryOf "$splash")"
[ "$sw $sh" = "500 375" ] || fail "splash size $sw x $sh"
[ "$sx $sy" = "$(((width - 500) / 2)) $(((height - 375) / 2))" ] || fail "splash at $sx,$sy, not centred"
# openbox takes the maximised state from a window that may not be resized,
# so the disabled window keeps only the maximised bounds; it gets the state
# back with the functions.
waitUntil fillsWorkArea "$main" || fail "the disabled main window does not fill the screen"
disabledActions=$(allowedActions "$main")
for action in MOVE RESIZE MAXIMIZE_HORZ MAXIMIZE_VERT; do
    grep -qx "$action" <<<"$disabledActions" && fail "the disabled main window allows $action"
done
waitUntil activeIs "$splash" || fail "the splash is not the active window"
[ "$(stackIndex "$splash")" -gt "$(stackIndex "$main")" ] || fail "the splash is not above the main window"

case $scenario in
first-picture)
    echo "$frames frames looked at"
    key alt+F4
    expectExit 0
    ;;
dismiss)
    panelPicture "$main" "$work/disabled.png"
    clickAt $((sx + 250)) $((sy + 20)) # on the title, which lies under the click area
    waitUntil isUnmapped "$splash" || fail "a left click left the splash up"
    waitUntil activeIs "$main" || fail "the main window is not active after the click"
    running || fail "the program ended on the click"
    waitUntil isMaximised "$main" || fail "the enabled main window is not maximised"
    fillsWorkArea "$main" || fail "the enabled main window does not fill the screen"
    enabledActions=$(allowedActions "$main")
    for action in MOVE RESIZE MINIMIZE MAXIMIZE_HORZ MAXIMIZE_VERT CLOSE; do
        grep -qx "$action" <<<"$enabledActions" || fail "the enabled main window does not allow $action"
    done
    # Drawn as usual while disabled: the labels look the same once enabled.
    panelPicture "$main" "$work/enabled.png"
    differing=$(compare -metric AE "$work/disabled.png" "$work/enabled.png" null: 2>&1)
    [ "$differing" = 0 ] || fail "$differing pixels of the labels changed when the window was enabled"

    # Restored from maximised, the frame's corner is at the designed place and
    # the inside has the designed client size.
    corner=$(restoreFromMaximised "$main") || exit 1
    read -r _ _ mw mh <<<"$(geometryOf "$main")"
    [ "$corner $mw $mh" = "106 110 632 404" ] || fail "restored to $corner with inside $mw x $mh"
    clickCloseBox "$main"
    expectExit 0
    ;;
restore)
    # Where the designed 640 x 431 fits the screen the corner is the designed
    # one; where not, the frame is moved in, its size kept.
    case "${width}x$height" in
    640x480) designed="0 49" ;;
    800x600) designed="106 110" ;;
    *) fail "no restored place known for a ${width}x$height screen" ;;
    esac
    dismissSplash
    waitUntil isMaximised "$main" || fail "the enabled main window is not maximised"
    corner=$(restoreFromMaximised "$main") || exit 1
    read -r ox oy mw mh <<<"$(geometryOf "$main")"
    read -r _ right _ bottom <<<"$(frameExtents "$main")"
    [ "$corner $mw $mh" = "$designed 632 404" ] || fail "restored to $corner with inside $mw x $mh"
    [ $((ox + mw + right)) -le "$width" ] && [ $((oy + mh + bottom)) -le "$height" ] \
        || fail "the restored frame ends past the ${width}x$height screen"
    clickStart
    waitUntil chartShows FF0000 || fail "a click on \"Пуск\" in the restored window drew no run"
    clickCloseBox "$main"
    expectExit 0
    ;;
splash-close)
    clickAt $((sx + 100)) $((sy + 200)) 3
    key Escape
    key Return
    key space
    xdotool mousemove $((sx + 100)) $((sy + 200)) mousedown 1 mousemove 10 $((height - 10)) mouseup 1
    splashUpAndActive() { isMapped "$splash" && activeIs "$splash"; }
    holdsFor 1 splashUpAndActive || fail "without a left click on it, the splash went away or lost the activation"

    # The disabled main window neither keeps the activation nor closes. A
    # window manager activates it for a moment; on a loaded machine the
    # hand-back to the splash takes a while.
    xdotool windowactivate "$main" 2>/dev/null
    waitUntil activeIs "$splash" || fail "the disabled main window took the activation"
    holdsFor 1 activeIs "$splash" || fail "the disabled main window took the activation back"
    clickCloseBox "$main"
    running || fail "closing the disabled main window ended the program"
    isMapped "$main" || fail "closing the disabled main window hid it"

    waitUntil activeIs "$splash" || fail "the splash lost the activation to the main window"
    key alt+F4
    expectExit 0
    ;;
minimised)
    # openbox minimises even a window without that function; the click on
    # the splash must not leave the program without a visible window.
    xdotool windowminimize "$main"
    waitUntil isUnmapped "$main" || fail "openbox did not minimise the disabled main window"
    clickAt $((sx + 250)) $((sy + 200))
    waitUntil isUnmapped "$splash" || fail "a left click left the splash up"
    waitUntil isMapped "$main" || fail "the main window stayed minimised"
    waitUntil activeIs "$main" || fail "the main window is not active after the click"
    waitUntil isMaximised "$main" || fail "the main window is not maximised after the click"
    fillsWorkArea "$main" || fail "the main window does not fill the screen after the click"
    clickCloseBox "$main"
    expectExit 0
    ;;
menu-language)
    dismissSplash
    windowCount() { programWindows --onlyvisible | wc -l; }
    moreWindowsThan() { [ "$(windowCount)" -gt "$1" ]; }
    windowCountIs() { [ "$(windowCount)" -eq "$1" ]; }
    windows=$(windowCount)
    clickPanel $(arrowOf SE1 up) 3
    holdsFor 1 windowCountIs "$windows" || fail "a right click on an arrow opened a window"
    clickPanel $(textSpotOf SE1) 3
    waitUntil moreWindowsThan "$windows" || fail "a right click on the text opened no menu"
    items=$("$(dirname "$0")/menu_items.py")
    for item in Вырезать Копировать Удалить; do
        grep -qx "$item" <<<"$items" || fail "no item \"$item\" in the text's menu, which reads: $(tr '\n' ',' <<<"$items")"
    done
    key Escape
    clickCloseBox "$main"
    expectExit 0
    ;;
run)
    dismissSplash
    [ "$(chartPixels FF0000)" -eq 0 ] || fail "red points before the first run"
    clickStart
    waitUntil chartShows FF0000 || fail "no red carp points after a run"
    chartShows 0000FF || fail "no blue crucian carp points after a run"
    running || fail "the program ended on the run"
    # The README's picture, with the pointer off "Пуск" so that it is drawn plain.
    if [ -n "${E2E_SCREENSHOT:-}" ]; then
        read -r _ _ mw mh <<<"$(geometryOf "$main")"
        xdotool mousemove $((ox + mw - 1)) $((oy + mh - 1))
        sleep 0.5
        import -window root -depth 8 "$E2E_SCREENSHOT" || fail "no screenshot"
    fi
    clickCloseBox "$main"
    expectExit 0
    ;;
*)
    fail "unknown scenario $scenario"
    ;;
esac
echo "PASS: $scenario"
