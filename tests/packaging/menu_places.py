#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Prints where the desktop menus of GNOME (classic), MATE and Xfce put a
# desktop entry, one line per menu file: the file, then each place of the entry
# in that menu's tree, by the menu's own contents.
#   XDG_DATA_DIRS=<installed share>:/usr/share menu_places.py <desktop id> <menu file>...
import sys

import xdg.Menu


def places(menu, desktop_id, path=""):
    for entry in menu.MenuEntries:
        if entry.DesktopFileID == desktop_id:
            yield path or "/"
    for submenu in menu.Submenus:
        yield from places(submenu, desktop_id, path + "/" + submenu.Name)


desktop_id = sys.argv[1]
for menu_file in sys.argv[2:]:
    print(menu_file, *places(xdg.Menu.parse(menu_file), desktop_id))
