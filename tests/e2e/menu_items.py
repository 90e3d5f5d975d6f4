#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Prints the names of the open menu's items as the accessibility interface
# gives them, one a line: the items take the focus in turn as Down is pressed.
import subprocess

import pyatspi
from gi.repository import GLib

names = []


def onFocus(event):
    if event.detail1 == 1 and event.source is not None and event.source.getRole() == pyatspi.ROLE_MENU_ITEM:
        names.append(event.source.name.split("\t")[0])


def walkTheMenu():
    subprocess.run(["xdotool", "key", "--delay", "100"] + ["Down"] * 8, check=False)
    GLib.timeout_add(500, pyatspi.Registry.stop)
    return False


pyatspi.Registry.registerEventListener(onFocus, "object:state-changed:focused")
GLib.timeout_add(300, walkTheMenu)
GLib.timeout_add(15000, pyatspi.Registry.stop)
pyatspi.Registry.start()
print("\n".join(dict.fromkeys(names)))
