# SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
# SPDX-License-Identifier: MIT
"""The calculator as a screen reader drives it over AT-SPI (run by accessibility.sh).

accessibility.py CALCULATOR BUTTONS_CONFIG_H

Announces a screen reader on the session's AT-SPI bus, starts the calculator, finds each
of its buttons by its accessible name (the tooltip texts of the button table), checks
that each has a Press action, presses 2 + 3 = through those actions and reads the result
from the display, found by its accessible name.
"""
import os
import re
import subprocess
import sys
import time

import pyatspi
from gi.repository import Gio, GLib

TIMEOUT = 30.0


def wait_for(what, probe, explain=lambda: ""):
    deadline = time.monotonic() + TIMEOUT
    while time.monotonic() < deadline:
        # Lets libatspi take in the bus's signals (new applications, changed text).
        context = GLib.MainContext.default()
        while context.iteration(False):
            pass
        value = probe()
        if value:
            return value
        time.sleep(0.05)
    raise AssertionError(f"timed out waiting for {what}{explain()}")


def button_names(header):
    """The tooltip texts of the button table, in table order."""
    with open(header, encoding="utf-8") as file:
        table = file.read().split("BUTTONS_CONFIG", 1)[1].split("});", 1)[0]
    return re.findall(r'"([^"]+)"\},', table)


def announce_screen_reader():
    """Sets ScreenReaderEnabled on the AT-SPI bus, as Orca does; this starts the bus."""
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
                  GLib.Variant("(ssv)", ("org.a11y.Status", "ScreenReaderEnabled",
                                         GLib.Variant("b", True))),
                  None, Gio.DBusCallFlags.NONE, -1, None)


def calculator_frame():
    desktop = pyatspi.Registry.getDesktop(0)
    # The list of applications is cached; it is read anew for each look.
    desktop.clear_cache()
    for app in desktop:
        if app is None:
            continue
        for child in app:
            if child is not None and child.name == "Calculator":
                return child
    return None


def main():
    calculator, header = sys.argv[1], sys.argv[2]
    names = button_names(header)
    failures = []

    def check(name, actual, expected):
        if actual == expected:
            print(f"ok: {name}")
        else:
            print(f"FAIL: {name}: got {actual!r}, expected {expected!r}")
            failures.append(name)

    check("buttons in the table", len(names), 22)
    announce_screen_reader()
    app = subprocess.Popen([calculator], cwd=os.environ["HOME"])
    try:
        frame = wait_for(
            "the Calculator window on the accessibility bus", calculator_frame,
            lambda: f"; applications: {[a.name for a in pyatspi.Registry.getDesktop(0) if a]}"
                    f"; calculator exit status {app.poll()}")
        buttons = {}
        for node in pyatspi.findAllDescendants(
                frame, lambda n: n.getRole() == pyatspi.ROLE_PUSH_BUTTON):
            buttons.setdefault(node.name, []).append(node)
        press = {}
        for name in names:
            found = buttons.get(name, [])
            check(f"one button named {name!r}", len(found), 1)
            if not found:
                continue
            action = found[0].queryAction()
            actions = [action.getName(i) for i in range(action.nActions)]
            check(f"{name!r} has a Press action", "Press" in actions, True)
            if "Press" in actions:
                press[name] = (action, actions.index("Press"))

        displays = pyatspi.findAllDescendants(frame, lambda n: n.name == "Display")
        check("one element named 'Display'", len(displays), 1)
        if not displays:
            return 1
        text = displays[0].queryText()

        def shown():
            return text.getText(0, -1)

        for name in ("Number 2", "Add numbers", "Number 3", "Calculate result"):
            if name not in press:
                return 1
            action, index = press[name]
            action.doAction(index)
            if name == "Add numbers":
                try:
                    wait_for("2+ on the display", lambda: shown() == "2+")
                except AssertionError:
                    pass
        try:
            wait_for("5 on the display", lambda: shown() == "5")
        except AssertionError:
            pass
        check("the display reads the result of 2 + 3 =", shown(), "5")
    finally:
        app.terminate()
        app.wait(timeout=10)
    print(f"{len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
