#!/usr/bin/python3
# A screen reader's view of the running program, through the real accessibility bus: walks the
# Tab order, reads the sliders, picks by keyboard from every source and from the capture window,
# copies by Ctrl+C, follows a link by Enter and closes About by Escape, listening all the while
# for the colour that the main window announces.
# Usage: a11y_client.py URL_LOG  (the file the stand-in browser writes the opened addresses to)
import subprocess
import sys

import pyatspi

from atspi_client import application, check, failures, key, pump, wait_for

url_log = sys.argv[1]
events = []


def on_event(event):
    try:
        name = event.source.name
        role = event.source.getRoleName()
        # What the change says is read from the object as the event arrives.
        said = event.source.description if "description" in event.type else None
    except Exception:
        name, role, said = None, None, None
    events.append((event.type, name, role, event.detail1, said))


for kind in ("object:state-changed:focused", "object:property-change:accessible-description"):
    pyatspi.Registry.registerEventListener(on_event, kind)


app = wait_for(application, 20)
if not app:
    print("FAIL the program never joined the accessibility bus")
    sys.exit(1)


def walk(node, skip_items=True):
    yield node
    if skip_items and node.getRoleName() in ("list",):
        return
    for child in node:
        if child is not None:
            yield from walk(child, skip_items)


def find(role, name=None, prefix=None, within=None):
    for node in walk(within or app):
        try:
            if node.getRoleName() != role:
                continue
            if name is not None and node.name != name:
                continue
            if prefix is not None and not node.name.startswith(prefix):
                continue
            return node
        except Exception:
            continue
    return None


def last_focus(since):
    gained = [e for e in events[since:] if e[0] == "object:state-changed:focused" and e[3] == 1]
    return gained[-1] if gained else None


def announcements(since):
    return [e[4] for e in events[since:]
            if e[0] == "object:property-change:accessible-description" and e[2] == "frame"
            and e[1] == "Пигмик"]


def announced_after(since, seconds=3.0):
    said = wait_for(lambda: announcements(since), seconds)
    return said[-1] if said else ""


def focused_count():
    count = 0
    for window in app:
        for node in walk(window):
            try:
                if node.getState().contains(pyatspi.STATE_FOCUSED):
                    count += 1
            except Exception:
                pass
    return count


main = find("frame", "Пигмик")
check(main is not None, "the main window is a frame")
check(find("frame", "Образец текста") is not None, "the preview is a frame with its title")

# The Tab order: top to bottom, left to right, one focused object after each Tab.
start = find("radio button", prefix="цветовой")
start.queryComponent().grabFocus()
pump(0.3)
expected = ["цветовой", "coral FF7F50", "Ползунок: красный", "Ползунок: зелёный",
            "Ползунок: синий", "Ползунок: яркость", "Уровень: красный", "Уровень: зелёный",
            "Уровень: синий", "Уровень: яркость", "Десятичное значение",
            "Шестнадцатеричное значение", "Регистр шестнадцатеричного значения",
            "Название цвета", "Русское название цвета", "Пигмик ver. 5.1", "Шрифт", "Помощь",
            "Захват", "Текст", "+", "цветовой"]
visited = []
single = True
for step in range(len(expected)):
    since = len(events)
    if step:
        key("Tab")
    else:
        pump(0.2)
    focus = last_focus(0 if step == 0 else since)
    visited.append(focus[1] if focus else None)
    if step and focused_count() != 1:
        single = False
        print("     after Tab", step, "focused objects:", focused_count())
ok = all(v is not None and v.startswith(e) for v, e in zip(visited, expected))
check(ok, "Tab order " + " | ".join(str(v) for v in visited))
check(single, "exactly one focused object after each Tab")

# The sliders read as levels 0..255 on coral.
levels = []
for what in ("красный", "зелёный", "синий", "яркость"):
    value = find("slider", "Ползунок: " + what).queryValue()
    levels.append((int(value.minimumValue), int(value.currentValue), int(value.maximumValue)))
check(levels == [(0, 255, 255), (0, 127, 255), (0, 80, 255), (-255, 0, 255)],
      "slider levels " + str(levels))

# The swatch grid: arrows move the focus cell, Space picks it.
grid = find("table")
check(grid is not None and grid.childCount == 140, "the swatch grid is a table of 140 cells")
grid.queryComponent().grabFocus()
pump(0.3)
since = len(events)
key("Right")
cell = last_focus(since)
check(cell is not None and cell[2] == "table cell", "an arrow moves the focus cell: " + str(cell))
since = len(events)
key("space")
said = announced_after(since)
hex_value = cell[1].split()[-1] if cell else "?"
check(said.startswith("Цвет " + hex_value), "grid pick announced: " + said)

# The name list: the view switch by keyboard, then Down picks the next name.
find("radio button", prefix="текстовый").queryComponent().grabFocus()
pump(0.2)
key("space", "Tab")
focus = last_focus(0)
since = len(events)
key("Down")
said = announced_after(since)
item = last_focus(since)
check(item is not None and said.lower().find(item[1].lower()) > 0,
      "list pick announced: " + said + " for " + str(item and item[1]))

# The palette: Space on its switch, Tab, arrows move the cross-hair, Space picks.
find("radio button", prefix="Палитра").queryComponent().grabFocus()
pump(0.2)
key("space", "Tab")
key("Right", "shift+Down")
palette = [n for n in walk(main) if n.name == "Палитра цветов"][0]
where = palette.description
check(where.startswith("Точка 121, 51: "), "the palette tells its cross-hair: " + where)
since = len(events)
key("space")
said = announced_after(since)
check(said.startswith("Цвет " + where.split(": ")[1].split(".")[0]), "palette pick announced: " + said)

# The capture window: opened by Enter on "Захват", steered by arrows, Enter picks.
find("push button", "Захват").queryComponent().grabFocus()
pump(0.2)
since = len(events)
key("Return")
capture = wait_for(lambda: (last_focus(since) or (None, None))[1] == "Захват цвета с экрана", 5)
check(bool(capture), "the capture window takes the focus")
window = find("frame", "Захват цвета с экрана")
check(window is not None and "Escape" in window.description,
      "the capture window tells how to pick: " + (window.description if window else ""))
key("Right", "shift+Down")
since = len(events)
key("Return")
said = announced_after(since)
check(said == "Цвет 1E140A", "capture pick announced: " + said)

# Ctrl+C in the hexadecimal field copies the whole value.
subprocess.run(["xdotool", "windowfocus", "--sync", sys.argv[2]], check=False)
find("text", "Шестнадцатеричное значение").queryComponent().grabFocus()
pump(0.2)
key("ctrl+c")
pump(0.3)
copied = subprocess.run(["xclip", "-o", "-selection", "clipboard"], capture_output=True,
                        text=True, timeout=10).stdout
check(copied == "1E140A", "Ctrl+C copied " + repr(copied))

# The version label is a link that Enter follows.
link = find("link", prefix="Пигмик ver. 5.1")
check(link is not None and link.description == "http://pigmik.example", "the version label is a link")
link.queryComponent().grabFocus()
pump(0.2)
key("Return")
opened = wait_for(lambda: open(url_log).read().split(), 5) or []
check(opened == ["http://pigmik.example"], "Enter opened " + str(opened))

# About: opened by Enter on "Помощь", its first link focused, Escape closes it.
find("push button", "Помощь").queryComponent().grabFocus()
pump(0.2)
since = len(events)
key("Return")
about = wait_for(lambda: find("dialog"), 5)
check(about is not None, "About is a dialog")
focus = wait_for(lambda: last_focus(since), 3)
check(focus is not None and focus[2] == "link", "About focuses its first link: " + str(focus))
story = [n for n in walk(about) if n.getRoleName() == "paragraph"] if about else []
texts = [p.queryText().getText(0, -1) for p in story]
check(any(t.startswith("Эта программа выросла") for t in texts), "About's story reads as text")
key("Escape")
gone = wait_for(lambda: not about.getState().contains(pyatspi.STATE_SHOWING), 3)
check(bool(gone), "Escape closes About")

print("failures:", len(failures))
sys.exit(1 if failures else 0)
