# Sourced by the end-to-end scripts: the program's process id and output log, a
# scratch folder removed at the end, failing with the program's output,
# polling, and the expected end of the program.
pid=
work=$(mktemp -d)
log=$work/log
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    [ -s "$log" ] && { echo "--- program output:" >&2; cat "$log" >&2; }
    exit 1
}

# Polls a condition for up to five seconds.
waitFor() {
    for _ in $(seq 50); do
        "$@" && return 0
        sleep 0.1
    done
    "$@"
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
