#!/usr/bin/env python3
"""Draws the program icon and the two 32 x 32 pointers as PNG files.

Run it after changing a drawing; the PNGs it writes are committed under resources/.
Only the standard library is used, so it runs on any machine with Python 3.
"""
import struct
import sys
import zlib
from pathlib import Path

HAND = """
.....XX.........................
....XooX........................
....XooX........................
....XooX........................
....XooX........................
....XooXXX......................
....XooXooXXX...................
....XooXooXooXX.................
.XX.XooXooXooXoX................
XooXXooooooooXooX...............
XoooXoooooooooooX...............
.XooXoooooooooooX...............
..XoXoooooooooooX...............
..XooooooooooooX................
...XoooooooooooX................
...XooooooooooX.................
....XoooooooooX.................
....XooooooooX..................
.....XoooooooX..................
.....XXXXXXXXX..................
................................
................................
................................
................................
................................
................................
................................
................................
................................
................................
................................
................................
"""

# Four arrowheads on the diagonals, pointing at the hot spot (15, 15) and leaving it clear.
def cross_rows():
    size = 32
    grid = [["."] * size for _ in range(size)]
    arrow = [  # one arrowhead pointing down-right; its tip sits at offset (0, 0)
        "XXXXXXX.",
        "XoooooX.",
        "XooooX..",
        "XoooX...",
        "XooooX..",
        "XoXooooX",
        "XX.XoooX",
        "....XXX.",
    ]
    # Mirror the head so each one points at the centre from its own corner.
    for sx, sy in ((1, 1), (-1, 1), (1, -1), (-1, -1)):
        for dy, row in enumerate(arrow):
            for dx, ch in enumerate(row):
                if ch == ".":
                    continue
                x = 15 - sx * (dx + 3)
                y = 15 - sy * (dy + 3)
                grid[y][x] = ch
    return "\n".join("".join(r) for r in grid)


def icon_pixels():
    # A 2 x 2 set of swatches in a dark frame: the named colours the program starts on and picks.
    colours = [(0xFF, 0x7F, 0x50), (0x93, 0x70, 0xD8), (0x00, 0xBF, 0xFF), (0x9A, 0xCD, 0x32)]
    px = []
    for y in range(32):
        row = []
        for x in range(32):
            if x in (1, 30) or y in (1, 30) or (1 <= x <= 30 and 1 <= y <= 30 and (x in (15, 16) or y in (15, 16))):
                row.append((0x20, 0x20, 0x20, 255))
            elif 2 <= x <= 29 and 2 <= y <= 29:
                r, g, b = colours[(1 if x > 15 else 0) + (2 if y > 15 else 0)]
                row.append((r, g, b, 255))
            else:
                row.append((0, 0, 0, 0))
        px.append(row)
    return px


def art_pixels(art):
    palette = {".": (0, 0, 0, 0), "X": (0, 0, 0, 255), "o": (255, 255, 255, 255)}
    rows = [r for r in art.strip("\n").split("\n")]
    assert len(rows) == 32 and all(len(r) == 32 for r in rows), "pointer art must be 32 x 32"
    return [[palette[c] for c in r] for r in rows]


def write_png(path, pixels):
    h, w = len(pixels), len(pixels[0])
    raw = b"".join(b"\0" + bytes(c for p in row for c in p) for row in pixels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    Path(path).write_bytes(png)


if __name__ == "__main__":
    out = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "resources")
    write_png(out / "pigmik.png", icon_pixels())
    write_png(out / "cursor-hand.png", art_pixels(HAND))
    write_png(out / "cursor-cross.png", art_pixels(cross_rows()))
