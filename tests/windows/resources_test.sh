#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The executable carries its icon, at every size Windows asks for, and its
# version information, as Explorer shows them.
#   resources_test.sh <zaverida.exe> <version>
set -uo pipefail

resources=$(x86_64-w64-mingw32-windres -i "$1" -O rc) || { echo "FAIL: no resources in $1" >&2; exit 1; }
icons=$(grep -c 'RT_ICON \*/' <<<"$resources")
[ "$icons" -eq 7 ] || { echo "FAIL: $icons icon images, expected 7 (16 to 256 pixels)" >&2; exit 1; }
grep -q 'RT_GROUP_ICON' <<<"$resources" || { echo "FAIL: no icon group" >&2; exit 1; }
grep -q "VALUE \"ProductVersion\", \"$2\"" <<<"$resources" ||
    { echo "FAIL: no product version $2 in the version information" >&2; exit 1; }
echo "icon and version information present"
