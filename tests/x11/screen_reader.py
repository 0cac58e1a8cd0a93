# SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
# SPDX-License-Identifier: MIT
"""What Orca says while the calculator is used (run by screen_reader.sh).

screen_reader.py CALCULATOR BUTTON_CELLS

Announces a screen reader on the session's AT-SPI bus, starts Orca with its debug log on
a terminal of this script's own (Orca writes a log on a terminal line by line, so it is
read while Orca runs), starts the calculator, and drives it with real keys and clicks.
Each step waits for a line that Orca speaks, then checks every line spoken in the step:
a result and a message are spoken whole and once, the 2,565 digits of 999! never digit by
digit nor in pieces, the digit that DEL removes once.
"""
import math
import os
import pty
import re
import signal
import subprocess
import sys
import threading
import time

from accessibility import Checks, announce_screen_reader

TIMEOUT = 30.0
# The text of a speech line of Orca's debug log: "SPEECH OUTPUT: 'TEXT'", then the voice.
SPEECH = re.compile(r"SPEECH OUTPUT: '(.*?)'(?: voice=\S+)?(?:\s*(?:[\[{].*|None))?\s*$")


class Orca:
    """Orca in a terminal of its own, with the lines it speaks collected as it logs them."""

    def __init__(self):
        pid, fd = pty.fork()
        if pid == 0:
            # Orca stops, or with --replace kills, any other Orca of the same user that
            # pgrep finds; in a process namespace of its own it finds none, and tests of
            # other trees may run at the same time.
            os.execvp("unshare", ["unshare", "--pid", "--fork", "--mount-proc",
                                  "--kill-child=SIGKILL", "orca", "--disable", "braille",
                                  "--disable", "main-window", "--disable", "splash-window",
                                  "--debug-file", "/dev/stdout"])
        self.pid, self.fd = pid, fd
        self.spoken = []
        self.lock = threading.Lock()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        # Read without pause: a terminal whose reader stops fills up and stops Orca.
        rest = b""
        while True:
            try:
                chunk = os.read(self.fd, 65536)
            except OSError:  # the terminal closed with Orca
                return
            if not chunk:
                return
            *lines, rest = (rest + chunk).split(b"\n")
            for line in lines:
                match = SPEECH.search(line.decode("utf-8", "replace").rstrip("\r"))
                if match:
                    with self.lock:
                        self.spoken.append(match.group(1))

    def lines(self, start=0):
        with self.lock:
            return self.spoken[start:]

    def wait_for(self, what, start, test):
        """Waits until the lines spoken since `start` pass `test`; returns them either way."""
        deadline = time.monotonic() + TIMEOUT
        while time.monotonic() < deadline:
            if test(self.lines(start)):
                break
            time.sleep(0.05)
        else:
            print(f"note: timed out waiting for Orca to speak {what}")
        return self.lines(start)

    def stop(self):
        # unshare ignores SIGTERM while it waits; its child, Orca, dies with it.
        os.kill(self.pid, signal.SIGKILL)
        os.waitpid(self.pid, 0)


def said(text):
    """A test that holds once a line was spoken that is `text`, spaces aside."""
    return lambda lines: any(line.strip() == text for line in lines)


def digit_lines(lines):
    """The lines spoken that are digits alone, spaces aside."""
    return [line.strip() for line in lines if line.strip().isdigit()]


def main():
    calculator, button_cells = sys.argv[1], sys.argv[2]
    check = Checks()

    widths = subprocess.run([button_cells, "--widths"], check=True, capture_output=True,
                            encoding="utf-8").stdout.split()
    cells = {}
    for row in subprocess.run([button_cells, widths[1]], check=True, capture_output=True,
                              encoding="utf-8").stdout.splitlines():
        identifier, x, y, width, height = row.split()
        cells[identifier] = (int(x) + int(width) // 2, int(y) + int(height) // 2)

    announce_screen_reader()
    orca = Orca()
    app = None
    try:
        orca.wait_for("at its start", 0, lambda lines: bool(lines))
        app = subprocess.Popen([calculator], cwd=os.environ["HOME"])
        window = subprocess.run(["timeout", "15", "xdotool", "search", "--sync", "--onlyvisible",
                                 "--pid", str(app.pid), "--name", "^Calculator$"],
                                capture_output=True, encoding="utf-8").stdout.split()
        if not window:
            print("FAIL: no calculator window appeared")
            return 1
        window = window[0]
        subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True)
        # Orca has found the window once it presents the display, which has the focus.
        heard = orca.wait_for("the display", 0, lambda lines: any("Display" in l for l in lines))
        check("Orca presents the focused display", any("Display" in l for l in heard), True)

        def keys(*names):
            for name in names:
                subprocess.run(["xdotool", "key", name], check=True)

        def click(identifier):
            x, y = cells[identifier]
            subprocess.run(["xdotool", "mousemove", "--window", window, str(x), str(y),
                            "click", "1"], check=True)

        def step(name, act, until):
            start = len(orca.lines())
            act()
            spoken = orca.wait_for(name, start, until)
            print(f"{name}: Orca says {spoken!r}"[:400])
            return spoken

        # Results that equal their entry or only shorten it: the line is replaced all the
        # same. The entry is typed first, so that its echo is not taken for the result.
        for entry, result in (("12", "12"), ("5+0", "5")):
            typed = [{"+": "plus"}.get(c, c) for c in entry]
            step(f"{entry}", lambda: keys("Escape", *typed), said(entry[-1]))
            spoken = step(f"{entry} Return", lambda: keys("Return"), said(result))
            check(f"{entry} Return: the result {result} is spoken once",
                  digit_lines(spoken).count(result), 1)

        spoken = step("12+3 Return", lambda: keys("Escape", "1", "2", "plus", "3", "Return"),
                      said("15"))
        check("the result 15 is spoken once, whole", digit_lines(spoken).count("15"), 1)

        spoken = step("8/0 Return", lambda: keys("Escape", "8", "slash", "0", "Return"),
                      said("Cannot divide by zero"))
        check("the message is spoken once, whole",
              [line.strip() for line in spoken].count("Cannot divide by zero"), 1)

        # 999! by its button, Return, then DEL, heard as the digit it removes; the digits
        # typed are nines, so a "0" is the removed one (or a digit of 999! alone).
        def factorial():
            keys("Escape", "9", "9", "9")
            click("x!")
            keys("Return", "BackSpace")

        spoken = step("999 x! Return DEL", factorial, said("0"))
        digits = digit_lines(spoken)
        pieces = [line for line in digits if 1 < len(line) < len(str(math.factorial(999)))]
        check("999! is never spoken in pieces", pieces, [])
        check("999! is spoken at most once, whole",
              digits.count(str(math.factorial(999))) <= 1, True)
        check("DEL is heard as the digit it removes, once", digits.count("0"), 1)
        check("no digit of 999! is spoken alone",
              sorted({line for line in digits if len(line) == 1} - {"9", "0"}), [])

        # AC, then 5+5 Return, whose result shows that Orca has handled the clearing.
        spoken = step("AC 5+5 Return", lambda: keys("Escape", "5", "plus", "5", "Return"),
                      said("10"))
        check("AC says no digit of what it clears",
              [line for line in digit_lines(spoken) if len(line) > 2], [])
        check("the result 10 is spoken once, whole", digit_lines(spoken).count("10"), 1)
    finally:
        if app is not None:
            app.terminate()
            app.wait(timeout=10)
        orca.stop()
    return check.summary()


if __name__ == "__main__":
    sys.exit(main())
