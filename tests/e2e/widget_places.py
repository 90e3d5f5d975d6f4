#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Prints where a window description (a Qt Designer .ui file) places each named
# widget of fixed geometry, on the window's inside: "name left top width
# height", one a line. A widget placed by a layout has a known place only as
# the first item of a layout without margins, at its parent's origin; the
# others and what they hold are left out, as their places are known only at
# run time.
#   widget_places.py <window.ui>
import sys
import xml.etree.ElementTree as ElementTree


def rect(widget):
    found = widget.find("./property[@name='geometry']/rect")
    if found is None:
        return None
    return [int(found.findtext(side)) for side in ("x", "y", "width", "height")]


def margin(layout, side):
    return int(layout.findtext(f"./property[@name='{side}Margin']/number", default="-1"))


def laidOutAtOrigin(layout, item):
    return layout.find("item") is item and margin(layout, "left") == 0 and margin(layout, "top") == 0


def walk(node, left, top, layout=None, item=None):
    for child in node:
        if child.tag == "widget":
            place(child, left, top, layout, item)
        elif child.tag == "layout":
            for entry in child.findall("item"):
                walk(entry, left, top, child, entry)


def place(widget, left, top, layout, item):
    geometry = rect(widget)
    if geometry is None:
        if layout is None or not laidOutAtOrigin(layout, item):
            return
    else:
        left, top = left + geometry[0], top + geometry[1]
        print(widget.get("name"), left, top, geometry[2], geometry[3])
    walk(widget, left, top)


window = ElementTree.parse(sys.argv[1]).getroot().find("widget")
# The window's own geometry is where it stands on the screen.
walk(window, 0, 0)
