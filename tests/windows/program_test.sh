#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows program under Wine (run it inside tests/sessions/wine-session), seen
# from outside: its windows' states through probe.exe (Win32), the input
# through xdotool, a box's text through the clipboard, the runs through the
# chart's pixels. Every scenario ends by closing the main window, which must
# end with 0.
#   program_test.sh <zaverida.exe> <probe.exe> <its Form1.ui> start-up|panel|error-run|start-loop
set -uo pipefail

app=$1
probe=$2
scenario=$4
here=$(dirname "$0")
. "$here/harness.sh"
readPlaces "$3" SE1 SE2 SE7 SE8 Se9 Button1
read -r screenWidth screenHeight _ <<<"$(tr x ' ' <<<"${E2E_SCREEN:-1024x768x24}")"
# probe.exe finds the C++ run-time DLLs beside the program.
appFolder=$(cd "$(dirname "$app")" && pwd)
export WINEPATH="Z:${appFolder//\//\\}"

# Wine's virtual desktop holds the windows: the chart is cut from the screen.
chartPart() { echo root "${screenWidth}x$((screenHeight - oy - 133))+0+$((oy + 133))"; }

main=Заверида
startUp() { # the program started, up to the splash in front of the disabled main window
    startProgram wine "$app"
    waitUntil shownWith zaverida enabled topmost foreground || fail "the splash is not in front"
    waitUntil shownWith "$main" disabled maximised || fail "the main window is not maximised and disabled"
}
closeMain() {
    clickAt $(closeButtonOf "$main")
    expectExit 0
}

case $scenario in
start-up)
    startUp
    read -r x y width height <<<"$(frameOf zaverida)"
    [ "$x $y" = "$(((screenWidth - width) / 2)) $(((screenHeight - height) / 2))" ] ||
        fail "the splash ($width x $height) stands at $x $y, not centred on $screenWidth x $screenHeight"
    [ -n "${E2E_SCREENSHOT:-}" ] && import -window root "$E2E_SCREENSHOT"
    # The disabled window: a click into a box, its close button, a drag of its
    # title bar and a double click on it change nothing.
    # Wine may still place the maximised frame anew once the state reads
    # maximised: what the actions must not change is the frame it settles on.
    frameSteady() { local frame; frame=$(frameOf "$main"); sleep 0.5; [ "$(frameOf "$main")" = "$frame" ]; }
    waitUntil frameSteady || fail "the main window's frame does not settle"
    before=$(frameOf "$main")
    read -r ox oy <<<"$(clientOriginOf "$main")"
    clickIntoBox SE1
    clickAt $(closeButtonOf "$main")
    xdotool mousemove 300 $((oy / 2)) mousedown 1 mousemove 400 200 mouseup 1
    xdotool mousemove 300 $((oy / 2)) click --repeat 2 1
    unchanged() {
        running && shownWith "$main" disabled maximised && [ "$(frameOf "$main")" = "$before" ] \
            && shownWith zaverida topmost foreground
    }
    holdsFor 3 unchanged || fail "the windows changed: main window $(lineOf "$main") (its frame was $before), splash $(lineOf zaverida)"
    dismissSplash
    # The focus starts in SE1, its text selected.
    [ "$(focusedText)" = 100 ] || fail "SE1 does not start with 100 in focus"
    closeMain
    ;;
panel)
    startUp
    dismissSplash
    typeText 50
    # The tab order runs SE1 … SE6, then SE8 before SE7.
    key Tab Tab Tab Tab Tab Tab
    typeText 3
    expectText SE1 50
    expectText SE8 3
    expectText SE7 1
    clickStart
    waitUntil chartShows FF0000 0000FF || fail "the run did not draw both series"
    closeMain
    ;;
error-run)
    startUp
    dismissSplash
    startGrowingRun
    waitUntil shownWith zaverida enabled foreground || fail "no error box in front after the growing run"
    # A message box copies its title, text and buttons with Ctrl+C.
    key ctrl+c
    boxText() { xclip -o -selection clipboard 2>/dev/null | tr -d '\r'; }
    saysError() { boxText | grep -qx 'Invalid floating point operation.'; }
    waitUntil saysError || fail "the error box says: $(boxText)"
    key Return
    waitUntil notShown zaverida || fail "the error box did not close"
    waitUntil chartShows FF0000 0000FF || fail "the points before the error are not shown"
    shownWith "$main" enabled foreground || fail "the main window is not active again"
    closeMain
    ;;
start-loop)
    # Starts and ends again and again: none may crash at its start or end.
    # A round the program outlives tells whether the close was not taken (the
    # window still shown) or the program hangs at its end (the window gone),
    # and where its threads wait.
    threadStates() { # the program's threads as the host sees them: id, name, state, what each waits in
        local task
        for task in /proc/"$pid"/task/*; do
            echo "${task##*/} $(cat "$task/comm") $(cut -d' ' -f3 "$task/stat") $(cat "$task/wchan")"
        done 2>/dev/null
    }
    hostBacktrace() { # the main thread's in the host's code (Wine's Unix side, Mesa), where gdb is installed
        command -v gdb >/dev/null || { echo "no gdb (the Debian package gdb) for it"; return; }
        gdb -batch -p "$pid" -ex "thread apply 1 bt 40" 2>&1 | grep -E '^(Thread|#)'
    }
    backtraces() { # each thread of the program's, as winedbg sees it
        local listed id traces
        listed=$(winedbg --command "info process" 2>/dev/null | awk "/'zaverida.exe'/ {print \$1}" | tr -d '=')
        [ -n "$listed" ] || { echo "winedbg lists no zaverida.exe"; return; }
        # Listed with eight digits, backtraced with four.
        id=$(printf %04x $((16#$listed)))
        traces=$(winedbg --command "bt all" 2>/dev/null | tr -d '\r' | awk -v id="$id" \
            '/^Backtracing for thread/ {mine = $7 == id; sub(/ \(.*/, ":")} mine')
        echo "${traces:-winedbg backtraced none of its threads}"
    }
    whyRunning() { # <the main window's line at the click> <the click's place>
        local line verdict="the main window closed at the click at $2, yet the program hangs at its end"
        if line=$(lineOf "$main"); then
            echo "the main window was: $1; it is: $line" >&2
            verdict="the close click at $2 was not taken"
        fi
        echo "--- the program's threads:" >&2
        threadStates >&2
        echo "--- the main thread's backtrace in the host's code:" >&2
        hostBacktrace >&2
        echo "--- their backtraces in Windows code:" >&2
        backtraces >&2
        fail "round $round: $verdict"
    }
    for round in $(seq "${ZAVERIDA_START_ROUNDS:-50}"); do
        startUp
        dismissSplash
        clicked=$(lineOf "$main")
        click=$(closeButtonOf "$main")
        read -r x y <<<"$click"
        clickAt "$x" "$y"
        waitUntil exited || whyRunning "$clicked" "$click"
        wait "$pid"
        code=$?
        pid=
        [ "$code" -eq 0 ] || fail "round $round: exit code $code"
    done
    echo "$round starts, each ended with 0"
    ;;
*)
    fail "unknown scenario"
    ;;
esac
