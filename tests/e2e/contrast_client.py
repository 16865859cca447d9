#!/usr/bin/python3
# A screen reader's view of the preview's contrast (test_contrast_bus.sh). Usage:
#   contrast_client.py first|second SETTINGS_FILE MAIN_WINDOW PREVIEW_WINDOW
# first: the readout is off, the description tells the pair anyway; F2 in the sample turns the
# readout on and writes the settings file; brightness keys are told once, when they stop.
# second (the next run): the readout is on from the start; F2 turns it off again.
import subprocess
import sys

import pyatspi

from atspi_client import application, check, failures, pump, wait_for
from atspi_client import key as press

run, settings, main_window, preview_window = sys.argv[1:5]
events = []


def on_event(event):
    try:
        name = event.source.name
        said = event.source.description
    except Exception:
        name, said = None, None
    events.append((name, said))


pyatspi.Registry.registerEventListener(on_event, "object:property-change:accessible-description")


def walk(node):
    yield node
    for child in node:
        if child is not None:
            yield from walk(child)


def find(name, role=None):
    for node in walk(app):
        try:
            if node.name == name and (role is None or node.getRoleName() == role):
                return node
        except Exception:
            continue
    return None


def key(*names):
    press(*names, pause=0.1)  # brightness steps close together, as a held key gives


def luminance(hex6):
    def lin(v):
        c = v / 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (int(hex6[i:i + 2], 16) for i in (0, 2, 4))
    return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b)


def reading(a, b):
    """The ratio as the program writes it and the level, for normal text."""
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    ratio = (la + 0.05) / (lb + 0.05)
    hundredths = int(ratio * 100)
    text = str(hundredths // 100)
    if hundredths % 100:
        text += ("." + "%02d" % (hundredths % 100)).rstrip("0")
    level = "AAA" if ratio >= 7 else "AA" if ratio >= 4.5 else "ниже AA"
    return text + " : 1, " + level + ";"


def focus_window(window):
    subprocess.run(["xdotool", "windowfocus", "--sync", window], check=False)
    pump(0.2)


def remembered():
    try:
        return "contrast=true" in open(settings).read()
    except OSError:
        return False


def readout_showing():
    node = find("Контраст")
    return node is not None and node.getState().contains(pyatspi.STATE_SHOWING)


def preview_said(since):
    return [e[1] for e in events[since:] if e[0] == "Образец текста"]


app = wait_for(application, 20)
if not app:
    print("FAIL the program never joined the accessibility bus")
    sys.exit(1)
preview = wait_for(lambda: find("Образец текста", "frame"))
main = find("Пигмик", "frame")
sample = find("Образец")
check(preview is not None and sample is not None, "the preview and its sample are on the bus")

# Black text on coral from the start, the readout on or off.
coral = "Контраст " + reading("000000", "FF7F50") + " APCA Lc "
said = wait_for(lambda: preview.description.startswith(coral) and preview.description, 3)
check(bool(said), "the preview tells the pair at start: " + preview.description)

if run == "first":
    check(not readout_showing(), "the readout is off at first")
    check(not remembered(), "nothing remembered yet")
    focus_window(preview_window)
    sample.queryComponent().grabFocus()
    pump(0.3)
    key("F2")
    check(bool(wait_for(readout_showing, 3)), "F2 in the sample shows the readout")
    check(bool(wait_for(remembered, 3)), "the choice is in the settings file")

    # Ten brightness steps in a row on the main window's slider: one announcement, after them.
    focus_window(main_window)
    find("Ползунок: яркость", "slider").queryComponent().grabFocus()
    pump(0.5)
    since = len(events)
    subprocess.run(["xdotool", "key", "--delay", "20"] + ["Up"] * 10, check=True)
    wait_for(lambda: preview_said(since), 3)
    pump(3 * 0.3)
    told = preview_said(since)
    # The main window's description tells the colour the steps came to.
    hex6 = main.description[5:11]
    expected = "Контраст " + reading("000000", hex6)
    check(len(told) == 1 and told[0].startswith(expected),
          "ten steps told once, after them: " + str(told) + " for " + hex6)
else:
    check(readout_showing(), "the next run starts with the readout on")
    check(remembered(), "the settings file still says so")
    focus_window(preview_window)
    sample.queryComponent().grabFocus()
    pump(0.3)
    key("F2")
    check(bool(wait_for(lambda: not readout_showing(), 3)), "F2 hides it again")
    check(bool(wait_for(lambda: not remembered(), 3)), "and the settings file follows")

print("failures:", len(failures))
sys.exit(1 if failures else 0)
