# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the Wine tests: the end-to-end harness, with the windows as
# probe.exe reads them from inside Wine ($probe names it) in place of the X
# server's look-ups.
# shellcheck shell=bash
. "$(dirname "${BASH_SOURCE[0]}")/../e2e/harness.sh"

# shellcheck disable=SC2154 # $probe comes from the test that sources this
lineOf() { wine "$probe" 2>/dev/null | tr -d '\r' | grep -m 1 "^$1|"; } # <title>: probe.exe's line of that window
shownWith() { # <title> <state>...: the window is shown, in each state
    local line state
    line=$(lineOf "$1") || return 1
    for state in "${@:2}"; do
        [[ " ${line##*|} " == *" $state "* ]] || return 1
    done
}
notShown() { ! lineOf "$1" >/dev/null; }
frameOf() { lineOf "$1" | cut -d'|' -f2; } # "x y width height"
clientOriginOf() { lineOf "$1" | cut -d'|' -f3; }
closeButtonOf() { # <title>: "x y" of the close button at the right end of its title bar
    local x y width _ cx cy
    read -r x y width _ <<<"$(frameOf "$1")"
    read -r cx cy <<<"$(clientOriginOf "$1")"
    local border=$((cx - x)) top=$((y > 0 ? y : 0))
    echo $((x + width - border - 10)) $(((top + cy) / 2))
}
# The e2e harness's look-ups through probe.exe; Wine's frames want a longer
# pause after each input.
inputPause=0.2
splashBounds() { frameOf zaverida; }
mainIsActive() { shownWith "$main" enabled maximised foreground; }
splashIsGone() { notShown zaverida; }
panelCorner() { clientOriginOf "$main"; }
