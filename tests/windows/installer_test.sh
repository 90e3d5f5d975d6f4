#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The installer under Wine (run it inside tests/sessions/wine-session): a silent
# installation for the current user or for all users, the Start-menu entry
# and the entry of "Apps and features", the program started from where it was
# installed, then the silent uninstallation, which must leave the prefix's
# drive as it found it.
#   installer_test.sh <setup.exe> <probe.exe> CurrentUser|AllUsers
set -uo pipefail

setup=$1
probe=$2
mode=$3
here=$(dirname "$0")
. "$here/harness.sh"

drive=$WINEPREFIX/drive_c
user=$(id -un)
uninstallKey='Software\Microsoft\Windows\CurrentVersion\Uninstall\Zaverida'
case $mode in
CurrentUser)
    folder=$drive/users/$user/AppData/Local/Programs/Zaverida
    shortcut=$drive/users/$user/AppData/Roaming/Microsoft/Windows/Start\ Menu/Programs/Заверида.lnk
    hive=HKCU
    ;;
AllUsers)
    folder=$drive/Program\ Files/Zaverida
    shortcut=$drive/ProgramData/Microsoft/Windows/Start\ Menu/Programs/Заверида.lnk
    hive=HKLM
    ;;
*) fail "unknown mode" ;;
esac
# The drive's files, but for the temporary ones (the uninstaller runs from a
# copy there, which Windows removes at the next start).
driveFiles() { find "$drive" -path "$drive/users/*/Temp" -prune -o -print | sort; }
# reg.exe writes in the console's code page, which lacks Cyrillic letters:
# only the entry's other values are compared.
registered() { wine reg query "$hive\\$uninstallKey" /v "$1" 2>/dev/null | tr -d '\r' | awk -v name="$1" '$1 == name { $1 = ""; $2 = ""; sub(/^ +/, ""); print }'; }

before=$(driveFiles)
wine "$setup" /S "/$mode" || fail "the installer ended with $?"
# Wine may go on with an elevated copy of the installer once it has ended: its
# last step is the entry in "Apps and features".
entered() { [ -n "$(registered DisplayName)" ]; }
notEntered() { ! entered; }
waitUntil entered || fail "no entry in Apps and features under $hive"
[ -f "$folder/zaverida.exe" ] || fail "no zaverida.exe in $folder"
[ -f "$folder/plugins/platforms/qwindows.dll" ] || fail "no platform plugin in $folder"
[ -f "$shortcut" ] || fail "no Start-menu entry $shortcut"
quiet=$(registered QuietUninstallString)
[ -n "$quiet" ] || fail "no silent uninstallation registered"

# The program from its installed folder, through its start-up to the end.
export WINEPATH="Z:${folder//\//\\}"
startProgram wine "$folder/zaverida.exe"
waitUntil lineOf zaverida >/dev/null || fail "the installed program showed no splash"
waitUntil lineOf Заверида >/dev/null || fail "the installed program showed no main window"
kill "$pid"
wait "$pid" 2>/dev/null
pid=

# As "Apps and features" runs it; the uninstaller goes on from a copy of
# itself and ends later.
eval "wine $quiet" || fail "the uninstaller ended with $?"
gone() { [ ! -e "$folder" ] && [ ! -e "$shortcut" ]; }
waitUntil gone || fail "the uninstallation left $(find "$folder" "$shortcut" 2>/dev/null | head -5)"
waitUntil notEntered || fail "the entry in Apps and features stayed"
left=$(diff <(echo "$before") <(driveFiles))
[ -z "$left" ] || fail "the drive changed: $left"
echo "installed for $mode, started, uninstalled without a trace"
