#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Prints where the desktop menus of GNOME (classic), MATE and Xfce put a
# desktop entry, one line per menu file: the file, then each place of the entry
# in that menu's tree, by the menu's own contents.
#   XDG_DATA_DIRS=<installed share>:/usr/share menu_places.py <desktop id> <menu file>...
import sys

import xdg.Menu


def places(menu, desktopId, path=""):
    for entry in menu.MenuEntries:
        if entry.DesktopFileID == desktopId:
            yield path or "/"
    for submenu in menu.Submenus:
        yield from places(submenu, desktopId, path + "/" + submenu.Name)


desktopId = sys.argv[1]
for menuFile in sys.argv[2:]:
    print(menuFile, *places(xdg.Menu.parse(menuFile), desktopId))
