#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a QtTest program built for Windows under Wine (inside
# tests/sessions/wine-session), the folders of the DLLs it needs on Wine's search
# path, and prints its report. Its exit code is the test's. ctest calls it as
# the test programs' emulator.
#   qtest.sh <DLL folder>... -- <test.exe> [arguments...]
set -uo pipefail

path=
while [ $# -gt 0 ] && [ "$1" != -- ]; do
    path+="${path:+;}Z:${1//\//\\}"
    shift
done
[ $# -ge 2 ] || { echo "usage: $0 <DLL folder>... -- <test.exe> [arguments...]" >&2; exit 2; }
shift
# Written into a file: QtTest's report does not reach a pipe under Wine.
report=$(mktemp "${TMPDIR:-/tmp}/qtest.XXXXXX")
trap 'rm -f "$report"' EXIT
WINEPATH=$path wine "$@" -o "Z:${report//\//\\},txt"
code=$?
cat "$report"
exit "$code"
