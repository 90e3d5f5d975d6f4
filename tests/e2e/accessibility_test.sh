#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# accessibility_test.py on the harness's accessibility bus (run it inside
# dbus-run-session and tests/sessions/e2e-session).
#   accessibility_test.sh <zaverida> walk|splash-place
set -uo pipefail

here=$(dirname "$0")
. "$here/harness.sh"
accessibilityBus
"$here/accessibility_test.py" "$@"
