# What the accessibility-bus clients of the tests share: the checks and their tally, the GLib loop
# that delivers the bus's events, waiting, the program's application object and keys by xdotool.
import subprocess
import time

import pyatspi
from gi.repository import GLib

failures = []


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what, flush=True)
    if not ok:
        failures.append(what)


def pump(seconds=0.2):
    context = GLib.MainContext.default()
    end = time.time() + seconds
    while time.time() < end:
        while context.pending():
            context.iteration(False)
        time.sleep(0.01)


def wait_for(predicate, seconds=5.0):
    end = time.time() + seconds
    while time.time() < end:
        pump(0.05)
        found = predicate()
        if found:
            return found
    return None


def application():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "pigmik":
            return app
    return None


def key(*names, pause=0.15):
    for name in names:
        subprocess.run(["xdotool", "key", name], check=True)
        pump(pause)
