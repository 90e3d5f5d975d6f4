#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Prints the texts of the labels in every dialog that the application named
# in argv[1] shows, as its accessibility tree gives them, one per line.
import sys

import pyatspi


def labels(node):
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is None:
            continue
        if child.getRole() == pyatspi.ROLE_LABEL and child.name:
            yield child.name
        yield from labels(child)


desktop = pyatspi.Registry.getDesktop(0)
for i in range(desktop.childCount):
    application = desktop.getChildAtIndex(i)
    if application is None or application.name != sys.argv[1]:
        continue
    for j in range(application.childCount):
        window = application.getChildAtIndex(j)
        if window is not None and window.getRole() in (pyatspi.ROLE_ALERT, pyatspi.ROLE_DIALOG):
            for text in labels(window):
                print(text)
