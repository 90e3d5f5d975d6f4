# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by e2e-session and weston-session: a scratch folder and the servers
# started, all gone at the end whatever the outcome (the servers in the reverse
# order of their start), the start of each, polling, and Xvfb on a free display.
# shellcheck shell=bash
session=$(basename "$0")
work=$(mktemp -d "${TMPDIR:-/tmp}/$session.XXXXXX")
servers=()
cleanup() {
    local i
    for ((i = ${#servers[@]} - 1; i >= 0; --i)); do
        kill "${servers[i]}" 2>/dev/null && wait "${servers[i]}" 2>/dev/null
    done
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

needs() { # <tool>...: the session ends with 2 unless each is installed
    local tool
    for tool; do
        command -v "$tool" >/dev/null || { echo "$session: $tool is missing" >&2; exit 2; }
    done
}
didNotStart() { # <server> <its log>: the session ends with 2
    echo "$session: $1 did not start" >&2
    cat "$2" >&2
    exit 2
}
# Polls a condition for up to five seconds.
pollFor() {
    for _ in $(seq 100); do
        "$@" && return 0
        sleep 0.05
    done
    "$@"
}

# --pdeathsig: should the session script be killed outright (a test timeout),
# its servers end with it instead of lingering.
startServer() { # <name> <command> [args...]: in the background, its output in $work/<name>.log
    local name=$1
    shift
    setpriv --pdeathsig TERM "$@" >"$work/$name.log" 2>&1 &
    servers+=("$!")
}
startXvfb() { # <WIDTHxHEIGHTxDEPTH>: exports DISPLAY, naming it
    # -displayfd: the server picks an unused display and writes its number once
    # it accepts connections, so parallel runs never clash. The pipe is opened
    # by the server's side in the background, as the opening waits for a reader.
    mkfifo "$work/displayfd"
    setpriv --pdeathsig TERM Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp -noreset \
        3>"$work/displayfd" >"$work/xvfb.log" 2>&1 &
    servers+=("$!")
    local display=
    read -r -t 10 display <"$work/displayfd" && [ -n "$display" ] || didNotStart Xvfb "$work/xvfb.log"
    export DISPLAY=":$display"
}
