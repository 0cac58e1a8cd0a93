# SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
# SPDX-License-Identifier: MIT
"""The calculator as a screen reader drives it over AT-SPI (run by accessibility.sh).

accessibility.py CALCULATOR BUTTON_CELLS

Announces a screen reader on the session's AT-SPI bus, starts the calculator, finds each
of its buttons by its accessible name (from the button table, as `button-cells --buttons`
prints it), checks that each has a Press action, presses 2 + 3 = through those actions
and reads the result from the display, found by its accessible name. Then presses
buttons one at a time, and selects and moves the cursor through the display's text
interface, while listening for the display's text, caret and selection events, as a
screen reader hears them.
"""
import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import Gio, GLib

TIMEOUT = 30.0


class Checks:
    """Each check's outcome on a line of its own; the failed ones are kept for the end."""

    def __init__(self):
        self.failures = []

    def __call__(self, name, actual, expected):
        if actual == expected:
            print(f"ok: {name}")
        else:
            print(f"FAIL: {name}: got {actual!r}, expected {expected!r}")
            self.failures.append(name)

    def summary(self):
        """Prints how many failed; returns the exit status."""
        print(f"{len(self.failures)} failed")
        return 1 if self.failures else 0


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


def accessible_names(button_cells):
    """Each button's accessible name by its identifier, in the button table's order."""
    lines = subprocess.run([button_cells, "--buttons"], check=True, capture_output=True,
                           encoding="utf-8").stdout.splitlines()
    return {identifier: name for identifier, name, _, _ in (line.split("\t") for line in lines)}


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


# Buttons pressed one after another, by identifier, each with the display it leads to and
# the changes a screen reader should hear, in order, as a line edit tells them: the cursor
# moves to the end of the new text, then a button that adds to the line is told as the text
# it added, one that takes from its end as the text it took; a result or a message is told
# whole, once.
HEARD = [
    ("AC", "", [("caret", 0), ("delete", "5")]),
    *[(str(d), "1234567"[:d], [("caret", d), ("insert", str(d))]) for d in range(1, 8)],
    ("+", "1234567+", [("caret", 8), ("insert", "+")]),
    ("3", "1234567+3", [("caret", 9), ("insert", "3")]),
    ("=", "1234570", [("caret", 7), ("delete", None), ("insert", "1234570")]),
    ("DEL", "123457", [("caret", 6), ("delete", "0")]),
    ("AC", "", [("caret", 0), ("delete", "123457")]),
    ("8", "8", [("caret", 1), ("insert", "8")]),
    ("÷", "8÷", [("caret", 2), ("insert", "÷")]),
    ("0", "8÷0", [("caret", 3), ("insert", "0")]),
    ("=", "Cannot divide by zero",
     [("caret", 21), ("delete", None), ("insert", "Cannot divide by zero")]),
    ("5", "5", [("caret", 1), ("delete", None), ("insert", "5")]),
    # A selection made through the text interface carries the cursor; one that collapses
    # as the cursor moves tells the move too, and so does a new text that ends it.
    (lambda text: text.addSelection(0, 1), "5", [("selection", None)]),
    (lambda text: text.setCaretOffset(0), "5", [("selection", None), ("caret", 0)]),
    (lambda text: text.addSelection(0, 1), "5", [("selection", None)]),
    ("+", "5+", [("selection", None), ("caret", 2), ("insert", "+")]),
    # Ends the last case: a change heard late would come before this button's own.
    ("AC", "", [("caret", 0), ("delete", "5+")]),
]


def hear_each_key(press, text, shown, check):
    """Takes the steps of HEARD and checks the display's events of each."""
    heard = []

    def on_event(event):
        if event.source is None or event.source.name != "Display":
            return
        if event.type.startswith("object:text-changed"):
            heard.append((event.type.split(":")[-1], str(event.any_data)))
        elif event.type.startswith("object:text-caret-moved"):
            heard.append(("caret", event.detail1))
        elif event.type.startswith("object:text-selection-changed"):
            heard.append(("selection", None))

    events = ["object:text-changed", "object:text-caret-moved", "object:text-selection-changed"]
    pyatspi.Registry.registerEventListener(on_event, *events)
    try:
        for step, display, expected in HEARD:
            if callable(step):
                name = "a selection or cursor move through the text interface"
                heard.clear()
                step(text)
            else:
                name = repr(step)
                if step not in press:
                    check(f"{step!r} can be pressed", False, True)
                    return
                heard.clear()
                action, index = press[step]
                action.doAction(index)
            try:
                wait_for(f"{display!r} on the display", lambda: shown() == display)
                last_kind, last_text = expected[-1]
                wait_for(f"{expected[-1]} heard", lambda: bool(heard) and heard[-1][0] == last_kind
                         and last_text in (None, heard[-1][1]))
            except AssertionError as error:
                print(error)
            # Where the whole line goes, only that one delete is heard counts, not its text.
            got = list(heard)
            for i, (_, data) in enumerate(expected):
                if data is None and i < len(got):
                    got[i] = (got[i][0], None)
            check(f"after {name} a screen reader hears {expected}", got, expected)
    finally:
        pyatspi.Registry.deregisterEventListener(on_event, *events)


def main():
    calculator, button_cells = sys.argv[1], sys.argv[2]
    names = accessible_names(button_cells)
    check = Checks()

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
        check("the push buttons are the buttons of the table", sorted(buttons),
              sorted(names.values()))
        press = {}
        for identifier, name in names.items():
            found = buttons.get(name, [])
            check(f"one button named {name!r}", len(found), 1)
            if not found:
                continue
            action = found[0].queryAction()
            actions = [action.getName(i) for i in range(action.nActions)]
            check(f"{name!r} has a Press action", "Press" in actions, True)
            if "Press" in actions:
                press[identifier] = (action, actions.index("Press"))

        displays = pyatspi.findAllDescendants(frame, lambda n: n.name == "Display")
        check("one element named 'Display'", len(displays), 1)
        if not displays:
            return 1
        text = displays[0].queryText()

        def shown():
            return text.getText(0, -1)

        for identifier in ("2", "+", "3", "="):
            if identifier not in press:
                return 1
            action, index = press[identifier]
            action.doAction(index)
            if identifier == "+":
                try:
                    wait_for("2+ on the display", lambda: shown() == "2+")
                except AssertionError:
                    pass
        try:
            wait_for("5 on the display", lambda: shown() == "5")
        except AssertionError:
            pass
        check("the display reads the result of 2 + 3 =", shown(), "5")
        hear_each_key(press, text, shown, check)
    finally:
        app.terminate()
        app.wait(timeout=10)
    return check.summary()


if __name__ == "__main__":
    sys.exit(main())
