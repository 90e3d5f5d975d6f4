# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the session runners, the end-to-end scripts and the packaging
# check: a scratch folder and the processes started, all gone at the end
# whatever the outcome (in the reverse order of their start), the tools
# checked against the Debian packages that bring them, waiting for a
# condition or checking it throughout a while, and Xvfb on a free display.
# shellcheck shell=bash
session=$(basename "$0")
work=$(mktemp -d "${TMPDIR:-/tmp}/$session.XXXXXX")
started=()
endProcess() { # <pid>: TERM, and KILL should it linger (fluxbox at times ignores the TERM)
    # A stopped process takes the TERM once it is continued.
    kill "$1" 2>/dev/null && kill -CONT "$1" 2>/dev/null
    local tenths
    for ((tenths = 0; tenths < 50; ++tenths)); do
        kill -0 "$1" 2>/dev/null || break
        sleep 0.1
    done
    kill -KILL "$1" 2>/dev/null
    wait "$1" 2>/dev/null
}
cleanup() {
    local i live
    # Only those not waited for yet: the number of one that was may be reused.
    live=$(jobs -p)
    for ((i = ${#started[@]} - 1; i >= 0; --i)); do
        grep -qx "${started[i]}" <<<"$live" || continue
        endProcess "${started[i]}"
    done
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

declare -A packageOf=(
    [Xvfb]=xvfb [openbox]=openbox [xdotool]=xdotool [xclip]=xclip
    [mutter]=mutter [kwin_x11]=kwin-x11 [xfwm4]=xfwm4 [marco]=marco [icewm]=icewm [fluxbox]=fluxbox
    [wmctrl]=wmctrl
    [xprop]=x11-utils [xwininfo]=x11-utils [xdpyinfo]=x11-utils
    [import]=imagemagick [convert]=imagemagick [compare]=imagemagick [display]=imagemagick
    [dbus-run-session]=dbus-daemon [dbus-send]=dbus-bin [dbus-update-activation-environment]=dbus-bin
    [weston]=weston [Xwayland]=xwayland [kwin_wayland]=kwin-wayland [localedef]=libc-bin
    [desktop-file-validate]=desktop-file-utils [appstreamcli]=appstream [lintian]=lintian
    [man]=man-db [dpkg-deb]=dpkg [file]=file
)
missing() { # <what> <package>: the script ends with 2, naming the package
    echo "$session: $1 is missing; the Debian package $2 brings it (scripts/install-deps --test)" >&2
    exit 2
}
needs() { # <tool>...: each must be installed
    local tool
    for tool; do
        command -v "$tool" >/dev/null || missing "$tool" "${packageOf[$tool]}"
    done
}

# Generous for a loaded machine; a condition that holds ends the wait at once.
waitBudget=${E2E_WAIT_SECONDS:-25}
waitStep=0.05
waitUntil() { # <condition> [args...]: polls it every $waitStep s until it holds, for up to $waitBudget s
    local end=$((SECONDS + waitBudget))
    until "$@"; do
        if ((SECONDS >= end)); then
            echo "$session: waited $waitBudget s in vain for: $*" >&2
            return 1
        fi
        sleep "$waitStep"
    done
}
# Microseconds since the epoch; EPOCHREALTIME's radix follows the locale.
nowMicroseconds() { echo "${EPOCHREALTIME//[!0-9]/}"; }
holdsFor() { # <seconds> <condition> [args...]: polls it every $waitStep s for that long; fails at its first miss
    local whole=${1%.*} fraction=
    [[ $1 == *.* ]] && fraction=${1#*.}
    fraction=${fraction}000000
    local start
    start=$(nowMicroseconds)
    local end=$((start + ${whole:-0} * 1000000 + 10#${fraction:0:6}))
    shift
    local checked
    while checked=$(nowMicroseconds) && "$@"; do
        ((checked >= end)) && return 0
        sleep "$waitStep"
    done
    echo "$session: the check begun $(((checked - start) / 1000)) ms into $(((end - start) / 1000)) ms missed: $*" >&2
    return 1
}

didNotStart() { # <server> <its log>: the session ends with 2
    echo "$session: $1 did not start" >&2
    cat "$2" >&2
    exit 2
}
# --pdeathsig: should the session script be killed outright (a test timeout),
# its servers end with it instead of lingering.
startServer() { # <name> <command> [args...]: in the background, its output in $work/<name>.log
    local name=$1
    shift
    setpriv --pdeathsig TERM "$@" >"$work/$name.log" 2>&1 &
    started+=("$!")
}
startXvfb() { # <WIDTHxHEIGHTxDEPTH>: exports DISPLAY, naming it
    # -displayfd: the server picks an unused display and writes its number once
    # it accepts connections, so parallel runs never clash. The pipe is opened
    # by the server's side in the background, as the opening waits for a reader.
    mkfifo "$work/displayfd"
    setpriv --pdeathsig TERM Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp -noreset \
        3>"$work/displayfd" >"$work/xvfb.log" 2>&1 &
    started+=("$!")
    local display=
    read -r -t "$waitBudget" display <"$work/displayfd" && [ -n "$display" ] || didNotStart Xvfb "$work/xvfb.log"
    export DISPLAY=":$display"
    # At the first key from xdotool's device the server switches the keyboard
    # to that device's map, and a window manager then grabs its keys anew: a
    # key arriving in between passes its bindings by (a lost Alt+F4). One key
    # before any window manager runs makes that switch.
    needs xdotool
    xdotool key shift
}
