#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The program in an X session with a real session manager, xsm (run it inside
# tests/sessions/e2e-session). xsm shuts the session down on TERM (fast, without
# interaction): the program ends with 0 each time, with the splash up (ten
# sessions in a row), while working, and with the error box open, and xsm
# then ends too, its log-off complete. Should xsm itself die, the program
# goes on running, idle, until the user closes it. The user's log-off through
# xsm's window (a shut-down with a checkpoint, interaction allowed) ends the
# program with 0, and so does one that another client of the session
# (sm_client) then cancels, while xsm and that client go on.
#   session_test.sh <zaverida> <its Form1.ui> splash|working|error-box|manager-dies|log-off
#   session_test.sh <zaverida> <its Form1.ui> cancelled-log-off-splash|cancelled-log-off-working <sm_client>
set -uo pipefail

app=$1
scenario=$3
smClient=${4:-}
. "$(dirname "$0")/harness.sh"
readPlaces "$2" SE7 Se9 Button1
packageOf[xsm]=x11-session-utils
packageOf[iceauth]=x11-xserver-utils
needs xsm iceauth

manager=
# A session of its own each time: a folder without saved sessions, where xsm
# starts at once, its start-up file telling the manager's address, and the
# authority file it writes for its clients.
startSession() { # <name>: exports SESSION_MANAGER and ICEAUTHORITY, names xsm's process $manager
    local home=$work/$1
    mkdir "$home"
    export ICEAUTHORITY=$home/.ICEauthority
    echo "sh -c 'echo \"\$SESSION_MANAGER\" > $home/address'" >"$home/.xsmstartup"
    startServer "$1" env HOME="$home" SM_SAVE_DIR="$home" xsm
    manager=${started[-1]}
    addressTold() { [ -s "$home/address" ]; }
    waitUntil addressTold || didNotStart xsm "$work/$1.log"
    SESSION_MANAGER=$(cat "$home/address")
    export SESSION_MANAGER
}
managerGone() { ! kill -0 "$manager" 2>/dev/null; }
shutDownSession() { # the session ends: the program, and then xsm
    local start
    start=$(date +%s%N)
    kill -TERM "$manager"
    expectExit 0
    waitUntil managerGone || fail "xsm still waits for the end of its session"
    echo "the session ended after $((($(date +%s%N) - start) / 1000000)) ms"
}
# The program is up, a client of the session, with its splash over the main
# window.
startInSession() { # <name>
    startSession "$1"
    startProgram env LC_ALL=C.UTF-8 "$app"
    mappedWindows
    # The start-up ends by asking for the splash's activation: once it has it,
    # no late request takes the keyboard from xsm's window.
    waitUntil activeIs "$splash" || fail "the splash is not the active window"
    # A client of the session names its client id on its windows' leader.
    local leader
    leader=$(xprop -id "$main" WM_CLIENT_LEADER | awk '{print $NF}')
    xprop -id "$leader" SM_CLIENT_ID | grep -q ' = "' || fail "the program is no client of xsm's session"
}
# The user asks xsm for the log-off: closing its window asks for a shut-down
# with a checkpoint, and its dialog wants the session named first.
managerWindow() { xdotool search --onlyvisible --name "$1" 2>/dev/null; } # <title pattern>
askLogOff() {
    local window dialog
    window=$(waitUntil managerWindow '^xsm: ') || fail "no xsm window"
    # Once xsm's window has the keyboard; on a loaded machine the key may
    # still come before the window manager has handed it over, so again.
    local attempt
    for attempt in 1 2 3; do
        xdotool windowactivate --sync "$window"
        waitUntil activeIs "$window" || continue
        xdotool key alt+F4
        dialog=$(waitBudget=8 waitUntil managerWindow '^Shutdown$') && break
    done
    [ -n "$dialog" ] || fail "xsm's shut-down dialog did not come"
    xdotool windowactivate --sync "$dialog"
    xdotool type lesson
    xdotool key Return
    logOffStart=$(date +%s%N)
}
endedAfter() { echo "the program ended $((($(date +%s%N) - logOffStart) / 1000000)) ms after the log-off began"; }
# Another client of the session refuses the log-off once it is asked to save.
otherSaid() { grep -qx "$1" "$work/other.log"; }
cancelledLogOff() {
    [ -x "$smClient" ] || fail "no sm_client given"
    startServer other "$smClient"
    local other=${started[-1]}
    waitUntil otherSaid connected || fail "the other client did not join the session"
    askLogOff
    waitUntil otherSaid cancelled || fail "the log-off was not cancelled"
    expectExit 0
    endedAfter
    managerGone && fail "xsm ended with the cancelled log-off"
    kill -0 "$other" 2>/dev/null || fail "the other client ended with the cancelled log-off"
}
cpuTicks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }

case $scenario in
splash)
    for round in $(seq 10); do
        startInSession "session$round"
        shutDownSession
    done
    ;;
working)
    startInSession session
    dismissSplash
    shutDownSession
    ;;
error-box)
    startInSession session
    dismissSplash
    # The default handler's box.
    startGrowingRun
    waitUntil windowNamed zaverida >/dev/null || fail "no error box after the growing run"
    shutDownSession
    ;;
manager-dies)
    startInSession session
    kill -KILL "$manager"
    waitUntil managerGone || fail "xsm did not die"
    holdsFor 2 running || fail "the program ended with the session manager"
    # Its dead connection must not keep the event loop turning: a busy loop
    # would take about all of these two seconds.
    before=$(cpuTicks)
    sleep 2
    used=$(($(cpuTicks) - before))
    [ "$used" -lt 50 ] || fail "the program took $used ticks of CPU in 2 s without its session manager"
    dismissSplash
    xdotool key alt+F4
    expectExit 0
    ;;
log-off)
    startInSession session
    askLogOff
    expectExit 0
    endedAfter
    waitUntil managerGone || fail "xsm still waits for the end of its session"
    ;;
cancelled-log-off-splash)
    startInSession session
    cancelledLogOff
    ;;
cancelled-log-off-working)
    startInSession session
    dismissSplash
    cancelledLogOff
    ;;
*)
    fail "unknown scenario $scenario"
    ;;
esac
echo "PASS: $scenario"
