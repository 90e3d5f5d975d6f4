#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Reads the real program through AT-SPI, as a screen reader does (run it through
# accessibility_test.sh, which sets up the bus): the two windows, the nine spin
# buttons with their names, values and ranges, the focus moving in the tab
# order, the Up/Down actions, and "Пуск" pressed through its action, after
# which the chart describes the run and a notification under it announces it.
#   accessibility_test.py <zaverida>
import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

APP = sys.argv[1]
SPIN_BUTTONS = {  # name: (value, minimum, maximum, step), in the tab order
    "Начальное число карпов": (100, 10, 1000, 10),
    "Начальное число карасей": (100, 10, 1000, 10),
    "Коэффициент конкуренции карпов y1": (2, 1, 100, 1),
    "Коэффициент конкуренции карасей y2": (2, 1, 100, 1),
    "Коэффициент размножения карпов e1": (60, 1, 200, 1),
    "Коэффициент размножения карасей e2": (80, 1, 200, 1),
    "Коэффициент ресурсный карасей m2": (1, 0, 100, 1),
    "Коэффициент ресурсный карпов m1": (1, 0, 100, 1),
    "Длительность опыта": (100, 0, 10000, 10),
}
CHART_NAME = "График численности карпов и карасей"
EMPTY_CHART = "Опыт ещё не проводился: точек нет."

events = []


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def check(condition, message):
    if not condition:
        fail(message)


def pump(seconds, until=lambda: False):
    """Delivers AT-SPI events for up to `seconds`, or until `until()` holds."""
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        while context.pending():
            context.iteration(False)
        if until():
            return True
        time.sleep(0.02)
    return until()


def record(event):
    events.append((event.type, event.source.name, event.source.getRoleName(), event.detail1, event.any_data))


def states(obj):
    return {pyatspi.stateToString(s) for s in obj.getState().getStates()}


def children(obj, role=None):
    return [c for c in obj if c is not None and (role is None or c.getRoleName() == role)]


def findApplication():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == os.path.basename(APP):
            return app
    return None


def key(name):
    subprocess.run(["xdotool", "key", name], check=True)


def doAction(obj, name):
    action = obj.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    check(name in names, f"{obj.name!r} offers {names}, not {name}")
    action.doAction(names.index(name))


def focusedNames():
    return [name for type_, name, _, detail, _ in events if type_ == "object:state-changed:focused" and detail == 1]


pyatspi.Registry.registerEventListener(
    record,
    "window:activate",
    "object:state-changed:focused",
    "object:property-change:accessible-value",
    "object:property-change:accessible-description",
    "object:state-changed:showing",
)
program = subprocess.Popen([APP], env=dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1"))
try:
    application = None
    if not pump(10, lambda: findApplication() is not None):
        fail("the program does not show up on the accessibility bus")
    application = findApplication()
    check(pump(5, lambda: len(children(application, "frame")) == 2), "not two windows with role frame")
    splash, main = children(application, "frame")
    check(splash.name == "Заверида", f"the splash is named {splash.name!r}")
    check(main.name == "Заверида", f"the main window is named {main.name!r}")
    check(pump(5, lambda: "active" in states(splash)), "the splash is not the active window")
    check("active" not in states(main), "the disabled main window is active")

    # A click on the splash: the main window becomes active, the focus in SE1.
    screen = subprocess.run(["xdpyinfo"], capture_output=True, text=True).stdout
    width, height = next(line.split()[1] for line in screen.splitlines() if "dimensions:" in line).split("x")
    subprocess.run(["xdotool", "mousemove", str(int(width) // 2), str(int(height) // 2), "click", "1"], check=True)
    check(pump(5, lambda: "active" in states(main)), "the main window is not active after the splash")
    check(any(t == "window:activate" and n == "Заверида" for t, n, *_ in events), "no window:activate")
    first = next(iter(SPIN_BUTTONS))
    check(pump(5, lambda: first in focusedNames()), f"no focus event for {first!r}: {events}")

    panel = children(main, "panel")[0]
    spins = children(panel, "spin button")
    check(sorted(s.name for s in spins) == sorted(SPIN_BUTTONS), f"spin buttons {[s.name for s in spins]}")
    for spin in spins:
        value = spin.queryValue()
        got = (value.currentValue, value.minimumValue, value.maximumValue, value.minimumIncrement)
        check(got == SPIN_BUTTONS[spin.name], f"{spin.name!r}: value, min, max, step {got}")
        labels = [r.getTarget(0) for r in spin.getRelationSet()
                  if r.getRelationType() == pyatspi.RELATION_LABELLED_BY]
        check(len(labels) == 1 and labels[0].name.strip() == spin.name, f"{spin.name!r} labelled by {labels}")
    buttons = children(panel, "push button")
    check([b.name for b in buttons] == ["Пуск"], f"push buttons {[b.name for b in buttons]}")
    start = buttons[0]

    # Focus events as Tab walks the panel, back round to SE1.
    order = list(SPIN_BUTTONS)
    order = order[1:8] + ["Пуск", order[8], order[0]]
    del events[:]
    for _ in order:
        key("Tab")
        time.sleep(0.05)
    check(pump(5, lambda: focusedNames() == order), f"focus went {focusedNames()}, not {order}")

    # Up and Down through the actions, each announced as a value change.
    carps = next(s for s in spins if s.name == first)
    del events[:]
    doAction(carps, "Increase")
    check(pump(5, lambda: carps.queryValue().currentValue == 110), "Increase did not step to 110")
    check(carps.queryText().getText(0, -1) == "110", "the text did not follow the value")
    doAction(carps, "Decrease")
    check(pump(5, lambda: carps.queryValue().currentValue == 100), "Decrease did not step back to 100")
    check(pump(5, lambda: sum(t.endswith("accessible-value") and n == first for t, n, *_ in events) >= 2),
          f"no value-change events: {events}")

    chart = children(main, "chart")
    check(len(chart) == 1, f"charts {chart}")
    chart = chart[0]
    check(chart.name == CHART_NAME, f"the chart is named {chart.name!r}")
    check(chart.description == EMPTY_CHART, f"before a run the chart says {chart.description!r}")

    # "Пуск" through its action runs the model; the chart tells the outcome.
    del events[:]
    doAction(start, "Press")
    told = lambda: any(t.endswith("accessible-description") and r == "chart" for t, _, r, *_ in events)
    check(pump(10, told), f"no description-change event from the chart: {events}")
    described = chart.description
    check(described.startswith("Шаги от 0 до 100. Карпы, красные круги: в начале 100, "), described)
    check("Караси, синие круги: в начале 100, " in described, described)
    check("focused" in states(start), "the press did not move the focus to Пуск")
    check(start.description == described, f"Пуск describes {start.description!r}")
    # Orca presents a notification that shows; the description change alone
    # comes without its text from this Qt.
    shown = [n for t, n, r, detail, _ in events if t.endswith("showing") and r == "notification" and detail == 1]
    check(shown == ["Итог опыта"], f"notifications shown: {shown}")
    notice = chart[0]
    check(notice.getRoleName() == "notification" and notice.description == described,
          f"the chart's notification says {notice.description!r}")
    check(program.poll() is None, "the program ended")

    # Nothing of this keeps the program from ending as usual.
    key("alt+F4")
    try:
        code = program.wait(10)
    except subprocess.TimeoutExpired:
        fail("the program did not end on Alt+F4")
    check(code == 0, f"exit code {code}")
finally:
    if program.poll() is None:
        program.terminate()
        program.wait(10)
print("PASS: accessibility")
