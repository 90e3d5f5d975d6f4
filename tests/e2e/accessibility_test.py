#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Reads the real program through AT-SPI, as a screen reader does (run it through
# accessibility_test.sh, which sets up the bus).
#   walk: the two windows where the X server has them, the main window's
#   controls taking no input until the splash is clicked where AT-SPI places
#   it, the nine spin buttons with their names, values, ranges and
#   descriptions, the swatches, the focus moving in the tab order without
#   selection chatter, the Up/Down actions without key bindings, and "Пуск"
#   pressed through its action, after which the chart describes the run and a
#   notification under it announces it.
#   splash-place: over repeated starts, the splash where the X server has it,
#   and a click where AT-SPI places it dismissing it.
#   accessibility_test.py <zaverida> walk|splash-place
import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

APP, SCENARIO = sys.argv[1:3]
# Generous for a loaded machine, as the harness's waits; a condition that holds ends a wait at once.
WAIT = float(os.environ.get("E2E_WAIT_SECONDS", 25))
SPLASH_STARTS = 10
SPLASH_DESCRIPTION = "Заставка программы. Щелчок по ней начинает работу."
SWATCHES = ["красный: карпы", "синий: караси"]
# Those that take input, or do not while the splash is up.
# Roles by their values: at-spi2-core 2.56 names the push button "button".
CONTROL_ROLES = {pyatspi.ROLE_SPIN_BUTTON, pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_CHART, pyatspi.ROLE_IMAGE}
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
EVENTS = (
    "window:activate",
    "object:state-changed:focused",
    "object:state-changed:enabled",
    "object:property-change:accessible-value",
    "object:property-change:accessible-description",
    "object:state-changed:showing",
    "object:text-selection-changed",
)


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
    try:
        events.append((event.type, event.source.name, event.source.getRoleName(), event.detail1, event.any_data))
    except GLib.Error:
        pass  # from a start of the program that has ended since


def states(obj):
    return {pyatspi.stateToString(s) for s in obj.getState().getStates()}


def children(obj, role=None):
    return [c for c in obj if c is not None and (role is None or c.getRole() == role)]


def findApplication():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == os.path.basename(APP):
            return app
    return None


def key(name):
    subprocess.run(["xdotool", "key", name], check=True)


def startProgram():
    """The program, its splash and its main window, as AT-SPI shows them."""
    program = subprocess.Popen([APP], env=dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1"))
    if not pump(WAIT, lambda: findApplication() is not None):
        fail("the program does not show up on the accessibility bus")
    application = findApplication()
    check(pump(WAIT, lambda: len(children(application, pyatspi.ROLE_FRAME)) == 2), "not two windows with role frame")
    splash, main = children(application, pyatspi.ROLE_FRAME)
    return program, splash, main


def endProgram(program):
    """Nothing of all this keeps the program from ending as usual."""
    check(program.poll() is None, "the program ended")
    key("alt+F4")
    try:
        code = program.wait(10)
    except subprocess.TimeoutExpired:
        fail("the program did not end on Alt+F4")
    check(code == 0, f"exit code {code}")


def extents(obj):
    box = obj.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return (box.x, box.y, box.width, box.height)


def serverGeometry(program, name):
    """x, y, width and height of the program's mapped window of that name, as xwininfo has it."""
    mapped = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(program.pid), "."],
                            capture_output=True, text=True).stdout.split()
    named = lambda w: subprocess.run(["xprop", "-id", w, "_NET_WM_NAME"], capture_output=True,
                                     text=True).stdout.endswith(f'= "{name}"\n')
    found = [w for w in mapped if named(w)]
    check(len(found) == 1, f"mapped windows named {name!r}: {found}")
    info = subprocess.run(["xwininfo", "-id", found[0]], capture_output=True, text=True, check=True).stdout
    fields = dict(line.strip().split(":", 1) for line in info.splitlines() if ":" in line)
    keys = ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height")
    return tuple(int(fields[k]) for k in keys)


def checkPlaces(program, splash, main):
    # The splash carries the program's title on the X server, the main window its caption.
    for window, name in ((splash, "zaverida"), (main, "Заверида")):
        where = serverGeometry(program, name)
        check(pump(WAIT, lambda: extents(window) == where),
              f"AT-SPI has {name!r} at {extents(window)}, the X server at {where}")


def clickSplash(splash, main):
    """A left click at the splash's centre as AT-SPI places it, as a screen reader's click command gives."""
    x, y, width, height = extents(splash)
    pyatspi.Registry.generateMouseEvent(x + width // 2, y + height // 2, pyatspi.MOUSE_B1C)
    check(pump(WAIT, lambda: "active" in states(main)), "the main window is not active after the splash")


def controls(obj):
    found = []
    for child in children(obj):
        if child.getRole() in CONTROL_ROLES:
            found.append(child)
        found += controls(child)
    return found


def doAction(obj, name):
    action = obj.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    check(name in names, f"{obj.name!r} offers {names}, not {name}")
    action.doAction(names.index(name))


def focusedNames():
    return [name for type_, name, _, detail, _ in events if type_ == "object:state-changed:focused" and detail == 1]


def splashPlace():
    for start in range(SPLASH_STARTS):
        program, splash, main = startProgram()
        try:
            checkPlaces(program, splash, main)
            clickSplash(splash, main)
            endProgram(program)
        finally:
            if program.poll() is None:
                program.terminate()
                program.wait(10)


def walk():
    pyatspi.Registry.registerEventListener(record, *EVENTS)
    program, splash, main = startProgram()
    try:
        walkThrough(program, splash, main)
        # While anyone listens, Qt's bridge holds each key event of the
        # program until the registry has seen it, and one still held when the
        # program ends is never freed (LeakSanitizer reports it).
        pyatspi.Registry.deregisterEventListener(record, *EVENTS)
        pump(0.5)
        endProgram(program)
    finally:
        if program.poll() is None:
            program.terminate()
            program.wait(10)


def takesInput(obj):
    return {"enabled", "sensitive"} <= states(obj)


def walkThrough(program, splash, main):
    dismissSplash(program, splash, main)
    panel = children(main, pyatspi.ROLE_PANEL)[0]
    spins = checkPanel(panel)
    checkTabOrder()
    checkSteps(next(s for s in spins if s.name == next(iter(SPIN_BUTTONS))))
    checkRun(main, children(panel, pyatspi.ROLE_PUSH_BUTTON)[0])


def dismissSplash(program, splash, main):
    """The splash over the blocked main window, and a click on it."""
    check(splash.name == "Заверида", f"the splash is named {splash.name!r}")
    check(splash.description == SPLASH_DESCRIPTION, f"the splash describes itself as {splash.description!r}")
    check(main.name == "Заверида", f"the main window is named {main.name!r}")
    check(pump(5, lambda: "active" in states(splash)), "the splash is not the active window")
    check("active" not in states(main), "the disabled main window is active")
    blocked = controls(main)
    check(len(blocked) == len(SPIN_BUTTONS) + len(SWATCHES) + 2, f"controls {[c.name for c in blocked]}")
    usable = [c.name for c in blocked if takesInput(c)]
    check(not usable, f"while the splash is up, these sound usable: {usable}")
    checkPlaces(program, splash, main)

    # The main window becomes active, its controls take input, the focus is in SE1.
    clickSplash(splash, main)
    check(any(t == "window:activate" and n == "Заверида" for t, n, *_ in events), "no window:activate")
    first = next(iter(SPIN_BUTTONS))
    check(pump(5, lambda: first in focusedNames()), f"no focus event for {first!r}: {events}")
    # SE1 comes with its text selected; the box is told, not the selection.
    pump(0.5)
    chatter = [n for t, n, *_ in events if t == "object:text-selection-changed"]
    check(not chatter, f"selections told on the first focus: {chatter}")
    unusable = [c.name for c in blocked if not takesInput(c)]
    check(not unusable, f"after the splash, these take no input: {unusable}")
    told = {n for t, n, _, detail, _ in events if t == "object:state-changed:enabled" and detail == 1}
    check(set(SPIN_BUTTONS) <= told, f"enabled told of {told}")


def checkPanel(panel):
    """The spin buttons with their values, ranges and labels, the swatches and "Пуск"; no action has a key."""
    spins = children(panel, pyatspi.ROLE_SPIN_BUTTON)
    check(sorted(s.name for s in spins) == sorted(SPIN_BUTTONS), f"spin buttons {[s.name for s in spins]}")
    for spin in spins:
        value = spin.queryValue()
        got = (value.currentValue, value.minimumValue, value.maximumValue, value.minimumIncrement)
        check(got == SPIN_BUTTONS[spin.name], f"{spin.name!r}: value, min, max, step {got}")
        _, minimum, maximum, step = SPIN_BUTTONS[spin.name]
        described = f"от {minimum} до {maximum}, шаг {step}"
        check(spin.description == described, f"{spin.name!r} describes itself as {spin.description!r}")
        labels = [r.getTarget(0) for r in spin.getRelationSet()
                  if r.getRelationType() == pyatspi.RELATION_LABELLED_BY]
        check(len(labels) == 1 and labels[0].name.strip() == spin.name, f"{spin.name!r} labelled by {labels}")
    swatches = sorted(c.name for c in children(panel, pyatspi.ROLE_IMAGE))
    check(swatches == sorted(SWATCHES), f"swatches {swatches}")
    buttons = children(panel, pyatspi.ROLE_PUSH_BUTTON)
    check([b.name for b in buttons] == ["Пуск"], f"push buttons {[b.name for b in buttons]}")
    for control in spins + buttons:
        action = control.queryAction()
        keys = {action.getName(i): action.getKeyBinding(i) for i in range(action.nActions)}
        check(not any(keys.values()), f"{control.name!r} has key bindings {keys}")
    return spins


def checkTabOrder():
    """Focus events as Tab walks the panel, back round to SE1, and no word of the boxes' selections."""
    order = list(SPIN_BUTTONS)
    order = order[1:8] + ["Пуск", order[8], order[0]]
    del events[:]
    for _ in order:
        key("Tab")
        time.sleep(0.05)
    check(pump(5, lambda: focusedNames() == order), f"focus went {focusedNames()}, not {order}")
    chatter = [n for t, n, *_ in events if t == "object:text-selection-changed"]
    check(not chatter, f"selections told on entering and leaving: {chatter}")


def checkSteps(carps):
    """Up and Down through the actions, each announced as a value change."""
    del events[:]
    doAction(carps, "Increase")
    check(pump(5, lambda: carps.queryValue().currentValue == 110), "Increase did not step to 110")
    check(carps.queryText().getText(0, -1) == "110", "the text did not follow the value")
    doAction(carps, "Decrease")
    check(pump(5, lambda: carps.queryValue().currentValue == 100), "Decrease did not step back to 100")
    check(pump(5, lambda: sum(t.endswith("accessible-value") and n == carps.name for t, n, *_ in events) >= 2),
          f"no value-change events: {events}")


def checkRun(main, start):
    """"Пуск" through its action runs the model; the chart tells the outcome."""
    chart = children(main, pyatspi.ROLE_CHART)
    check(len(chart) == 1, f"charts {chart}")
    chart = chart[0]
    check(chart.name == CHART_NAME, f"the chart is named {chart.name!r}")
    check(chart.description == EMPTY_CHART, f"before a run the chart says {chart.description!r}")
    del events[:]
    doAction(start, "Press")
    told = lambda: any(t.endswith("accessible-description") and r == "chart" for t, _, r, *_ in events)
    check(pump(10, told), f"no description-change event from the chart: {events}")
    described = chart.description
    check(described.startswith("Шаги от 0 до 100. Карпы, красные круги: в начале 100, "), described)
    check("Караси, синие круги: в начале 100, " in described and "наименьшее" in described, described)
    check("focused" in states(start), "the press did not move the focus to Пуск")
    check(start.description == described, f"Пуск describes {start.description!r}")
    # Orca presents a notification that shows; the description change alone
    # comes without its text from this Qt.
    shown = [n for t, n, r, detail, _ in events if t.endswith("showing") and r == "notification" and detail == 1]
    check(shown == ["Итог опыта"], f"notifications shown: {shown}")
    notice = chart[0]
    check(notice.getRole() == pyatspi.ROLE_NOTIFICATION and notice.description == described,
          f"the chart's notification says {notice.description!r}")


{"walk": walk, "splash-place": splashPlace}[SCENARIO]()
print(f"PASS: accessibility {SCENARIO}")
