#!/usr/bin/python3
# What the real Orca says, step by step, while the program is walked by keys alone: the value
# fields read whole and once, a slider step told by its level, the swatch grid cell by cell, a
# pick from every view, the palette's and the capture window's nudges, a typed value, the copies,
# the font chooser's bold box and colour box, and the sample window's colours.
# Run inside orca/session.sh, which sets DISPLAY and ORCA_DEBUG (Orca's log: its "SPEECH OUTPUT"
# lines are what it sent to speech). Usage: orca_walk.py PROGRAM
import os
import re
import subprocess
import sys
import time

program = sys.argv[1]
log_path = os.environ["ORCA_DEBUG"]
failures = []
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*)'(?:\{.*\}|\[.*\])?\s*$")


def check(ok, what, said=None):
    print(("ok   " if ok else "FAIL ") + what, flush=True)
    if said is not None:
        print("     heard:", said, flush=True)
    if not ok:
        failures.append(what)


def log_size():
    return os.path.getsize(log_path)


def heard_since(offset):
    """What Orca sent to speech since the offset, without its echo of the keys pressed (a voice
    part that starts with a space), and the lines it could not speak."""
    with open(log_path, "rb") as log:
        log.seek(offset)
        text = log.read().decode("utf-8", "replace")
    said, bad = [], []
    for line in text.splitlines():
        if "bad content sent to speak()" in line:
            bad.append(line.split("speak(): ", 1)[1])
            continue
        found = SPOKEN.search(line)
        if found and not found.group(1).startswith(" "):
            said.append(found.group(1))
    return said, bad


def settle(limit=8.0):
    """Waits until Orca's log has been quiet for 0.8 s."""
    start = time.time()
    size, changed = log_size(), time.time()
    while time.time() - start < limit:
        time.sleep(0.05)
        now = log_size()
        if now != size:
            size, changed = now, time.time()
        elif time.time() - changed >= 0.8:
            return


unspeakable = []


transcript = []


def press(*keys):
    """Presses the keys one after another, each heard out; what Orca said after the last one.
    What Orca could not speak is kept (the toolkit's own combo box sends some)."""
    said = []
    for key in keys:
        offset = log_size()
        subprocess.run(["xdotool", "key", key], check=True)
        settle()
        said, bad = heard_since(offset)
        unspeakable.extend((key, b) for b in bad)
        transcript.extend(said)
    return said


def type_text(text):
    for letter in text:
        said = press(letter)
    return said


def press_until(key, wanted, most=20):
    """Presses the key until Orca says something that starts with wanted."""
    for _ in range(most):
        said = press(key)
        if any(s.startswith(wanted) for s in said):
            return said
    check(False, "reached " + wanted + " by " + key)
    return []


def exactly_once(said, words):
    return sum(s.count(words) for s in said) == 1


subprocess.run(["xdotool", "mousemove", "1200", "750"], check=True)  # over the bare desktop
offset = log_size()
app = subprocess.Popen([program])
started = time.time()
while time.time() - started < 30 and not any(
        s.startswith("Десятичное значение") for s in heard_since(offset)[0]):
    time.sleep(0.2)
settle()
said, _ = heard_since(offset)
transcript.extend(said)

# The value fields: each read with its label, its whole value, once; a copy by key confirmed.
check("Десятичное значение текст." in said and exactly_once(said, "5275647"),
      "the decimal field read whole with its label", said)
said = press("Tab")
check(said == ["Шестнадцатеричное значение текст.", "FF7F50 выделен."],
      "the hex field read whole with its label", said)
press("End")
said = press("ctrl+c")
check(said == ["скопировано: FF7F50"], "Ctrl+C with nothing selected confirmed", said)
press("shift+Tab")
for label, value in (("яркость", "0"), ("синий", "80"), ("зелёный", "127"), ("красный", "255")):
    said = press("shift+Tab")
    fields = [s for s in said if not s.endswith("панель.") and not s.startswith("Яркость,")]
    check(fields == ["Уровень: " + label + " текст.", value + " выделен."],
          "level field " + label + " reads " + value, said)

# A slider's step says its level only.
said = press_until("shift+Tab", "Ползунок: красный")
check("Ползунок: красный бегунок 255." in said, "the red slider reads its level", said)
said = press("Down")
check(said == ["254"], "a slider step says the level alone", said)
press("Up")

# The swatch grid: every move says one cell, whichever way; Space says the picked colour.
said = press("shift+Tab")
check("coral FF7F50." in said and "таблица с 140 строками 1 столбец" in said,
      "the grid opens on the picked colour's cell", said)
for key, cell in (("Right", ["mediumseagreen 3CB371.", "светлое зелёное море."]),
                  ("Down", ["salmon FA8072.", "лосось."]),
                  ("Up", ["mediumseagreen 3CB371.", "светлое зелёное море."])):
    said = press(key)
    check(said == cell, key + " in the grid says the one cell " + cell[0], said)
said = press("space")
check(said == ["3CB371, светлое зелёное море"], "a grid pick says the colour", said)

# The name list: an arrow picks, and the colour is said. (The view switches are one Tab stop;
# the arrows choose among them.)
press_until("shift+Tab", "Вид отображения")
press_until("Left", "текстовый", most=3)
press("space")
said = press_until("Tab", "Названия цветов")
said = press("Down")
words = [s for s in said if re.match(r"^[0-9A-F]{6}, ", s)]
check(len(words) == 1, "a list pick says the colour once", said)

# The palette: every nudge says the place and the colour there; Space says the pick.
press_until("shift+Tab", "Вид отображения")
press_until("Right", "Палитра", most=3)
press("space")
said = press("Tab")
check(any(s.startswith("Точка 120, 41: 009FDA.") for s in said),
      "the palette tells its cross-hair and its keys", said)
for key, place in (("Right", "121, 41: 009CD8"), ("shift+Down", "121, 51: 007CAC")):
    said = press(key)
    check(said == [place], key + " in the palette says " + place, said)
said = press("space")
check(said == ["007CAC"], "a palette pick says the colour", said)

# Copies by key, confirmed; a typed value applied says the new colour.
press_until("Tab", "Шестнадцатеричное значение")
press("End")
said = press("ctrl+c")
check(said == ["скопировано: 007CAC"], "Ctrl+C in the hex field confirmed", said)
time.sleep(1.2)  # the "Ok" flash ends and gives the field its value back
said = press("ctrl+a")
check(any("выделен" in s for s in said), "Ctrl+A selects the value", said)
type_text("ffd700")
said = press("Return")
check(said == ["FFD700, золотистый"], "a typed value says the new colour once", said)
said = press("Tab", "Tab")
check(said == ["Название цвета только для чтения текст.", "gold выделен."],
      "the web name field read whole", said)

# The font chooser: the bold box by its own name, the colour box with its value.
press_until("Tab", "Шрифт нажимаемая кнопка")
said = press("Return")
check("Шрифт диалог." in said, "the font chooser opens", said)
said = press("Tab")
check(said == ["Размер: редактируемое поле со списком.", "10."], "the size box read once", said)
said = press_until("Tab", "Полужирный")
check(said and said[-1].startswith("Полужирный кнопка-флажок") and
      not any("Начертание" in s for s in said), "the bold box says its own name", said)
said = press_until("Tab", "Цвет:")
check("Чёрный." in said, "the colour box says its colour", said)
said = press("Down")
check(len(said) == 1 and said[0] != "Чёрный", "a colour chosen by key is said", said)
said = press("Escape")
check("Пигмик рамка." in said, "Escape returns to the main window", said)

# The capture window: every nudge says the place and the colour; Space picks.
press_until("Tab", "Захват нажимаемая кнопка")
said = press("Return")
check("Захват цвета с экрана рамка." in said and any(s.startswith("Стрелки — сдвинуть") for s in said),
      "the capture window tells its keys", said)
for key, place in (("Right", "1201, 750: 123456"), ("shift+Up", "1201, 740: 123456")):
    said = press(key)
    check(said == [place], key + " in the capture window says " + place, said)
said = press("space")
check("Цвет 123456." in said, "a capture pick says the colour", said)

# The sample window, when it has the focus, says its colours.
said = press("alt+Tab")
check("Текст 000000, чёрный; фон 123456." in said, "the sample says its colours", said)

# Orca could speak everything the program's own windows sent; the font chooser's combo boxes
# are the toolkit's own, whose name change and missing value Orca logs as unspeakable.
ours = [(key, bad) for key, bad in unspeakable if "combo box" not in bad and bad != "'None'"]
check(not ours, "nothing sent that Orca cannot speak", ours)

# Every quote of Orca's words in the README's section on screen readers was heard in this walk.
readme = open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "README.md"),
              encoding="utf-8").read()
section = readme.split("### Keyboard and screen readers", 1)[1].split("\n### ", 1)[0]
heard = " ".join(transcript)
for quote in re.findall(r"«(.+?)»", section, re.S):
    quote = " ".join(quote.split())
    check(quote in heard, "the README's «" + quote + "» was heard")

app.terminate()
app.wait(10)
print("walk took %.0f s" % (time.time() - started))
print("failures:", len(failures))
sys.exit(1 if failures else 0)
