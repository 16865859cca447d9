#!/usr/bin/env python3
"""Draws the About window's portrait: a cartoon of a tousled, sleepy author, 120 x 156 pixels.

The drawing is made here from simple shapes (supersampled for smooth edges) with the standard
library alone; ImageMagick's convert only turns the finished pixels into resources/portrait.jpg.
"""
import math
import subprocess
import sys
from pathlib import Path

W, H = 120, 156
S = 4  # supersampling factor


class Canvas:
    def __init__(self, w, h, colour):
        self.w, self.h = w * S, h * S
        self.px = [[colour] * self.w for _ in range(self.h)]

    def fill(self, inside, box, colour):
        x0, y0, x1, y1 = (int(max(0, min(v * S, lim))) for v, lim in
                          zip(box, (self.w, self.h, self.w, self.h)))
        for y in range(y0, min(y1 + 1, self.h)):
            row = self.px[y]
            for x in range(x0, min(x1 + 1, self.w)):
                if inside((x + 0.5) / S, (y + 0.5) / S):
                    row[x] = colour(x / S, y / S) if callable(colour) else colour

    def ellipse(self, cx, cy, rx, ry, colour, angle=0.0):
        c, s = math.cos(angle), math.sin(angle)

        def inside(x, y):
            dx, dy = x - cx, y - cy
            u, v = dx * c + dy * s, -dx * s + dy * c
            return (u / rx) ** 2 + (v / ry) ** 2 <= 1.0

        r = max(rx, ry)
        self.fill(inside, (cx - r, cy - r, cx + r, cy + r), colour)

    def polygon(self, points, colour):
        def inside(x, y):
            hit = False
            for (xa, ya), (xb, yb) in zip(points, points[1:] + points[:1]):
                if (ya > y) != (yb > y) and x < xa + (y - ya) * (xb - xa) / (yb - ya):
                    hit = not hit
            return hit

        xs, ys = [p[0] for p in points], [p[1] for p in points]
        self.fill(inside, (min(xs), min(ys), max(xs), max(ys)), colour)

    def line(self, points, width, colour):
        r = width / 2
        for (xa, ya), (xb, yb) in zip(points, points[1:]):
            def inside(x, y, xa=xa, ya=ya, xb=xb, yb=yb):
                dx, dy = xb - xa, yb - ya
                t = 0.0 if dx == dy == 0 else max(0.0, min(1.0, ((x - xa) * dx + (y - ya) * dy) / (dx * dx + dy * dy)))
                return (x - xa - t * dx) ** 2 + (y - ya - t * dy) ** 2 <= r * r

            self.fill(inside, (min(xa, xb) - r, min(ya, yb) - r, max(xa, xb) + r, max(ya, yb) + r), colour)

    def arc(self, cx, cy, rx, ry, a0, a1, width, colour, steps=24):
        pts = [(cx + rx * math.cos(a0 + (a1 - a0) * i / steps), cy + ry * math.sin(a0 + (a1 - a0) * i / steps))
               for i in range(steps + 1)]
        self.line(pts, width, colour)

    def pixels(self):
        out = bytearray()
        for y in range(0, self.h, S):
            for x in range(0, self.w, S):
                acc = [0, 0, 0]
                for yy in range(y, y + S):
                    for xx in range(x, x + S):
                        p = self.px[yy][xx]
                        acc[0] += p[0]; acc[1] += p[1]; acc[2] += p[2]
                out += bytes(round(a / (S * S)) for a in acc)
        return bytes(out)


def draw():
    sky = lambda x, y: (int(150 + 60 * y / H), int(180 + 40 * y / H), int(205 + 20 * y / H))
    c = Canvas(W, H, (0, 0, 0))
    c.fill(lambda x, y: True, (0, 0, W, H), sky)

    skin, shade, hair = (236, 196, 160), (214, 168, 132), (72, 52, 40)
    # Shoulders in a striped jumper.
    def jumper(x, y):
        zig = 4 * abs(((x / 30) % 1.0) - 0.5)
        return (220, 200, 90) if (y + zig * 3) % 8 < 2.5 else (70, 96, 150)

    c.ellipse(60, 168, 62, 44, jumper)
    c.polygon([(47, 112), (73, 112), (70, 130), (50, 130)], shade)  # neck
    # Head, ears.
    c.ellipse(23, 78, 7, 11, shade)
    c.ellipse(97, 78, 7, 11, shade)
    c.ellipse(60, 74, 35, 44, skin)
    # Hair standing every which way.
    tufts = [(-0.2, 30), (0.25, 34), (0.7, 32), (1.2, 36), (1.7, 31), (2.2, 35), (2.7, 30), (3.3, 33)]
    for a, r in tufts:
        ang = math.pi + a
        base = (60 + 28 * math.cos(ang), 52 + 22 * math.sin(ang))
        tip = (60 + (r + 14) * math.cos(ang - 0.25), 46 + (r + 8) * math.sin(ang - 0.25))
        c.polygon([(base[0] - 9, base[1] + 4), tip, (base[0] + 9, base[1] + 4)], hair)
    c.ellipse(60, 42, 33, 16, hair)
    c.polygon([(30, 46), (44, 40), (36, 60)], hair)
    c.polygon([(90, 46), (76, 40), (84, 58)], hair)
    # Droopy, half-shut eyes with heavy bags.
    for ex in (45, 75):
        c.ellipse(ex, 72, 9, 6, (250, 250, 246))
        c.ellipse(ex + 1, 74, 3.4, 3.4, (60, 90, 120))
        c.polygon([(ex - 10, 65), (ex + 10, 65), (ex + 10, 72), (ex - 10, 71)], skin)  # lids
        c.line([(ex - 9, 71), (ex, 72.5), (ex + 9, 71)], 1.4, (120, 80, 60))
        c.arc(ex, 77, 8, 4, 0.2, math.pi - 0.2, 1.2, (190, 140, 120))
        c.arc(ex, 80, 7, 3, 0.4, math.pi - 0.4, 1.0, (200, 150, 130))
    c.line([(36, 61), (44, 59), (53, 62)], 2.4, hair)  # brows, one raised
    c.line([(67, 64), (76, 63), (84, 65)], 2.4, hair)
    # A reddened nose.
    c.ellipse(61, 88, 8, 7, (222, 130, 115))
    c.ellipse(58, 86, 2.5, 2, (240, 180, 170))
    # Stubble.
    for i in range(70):
        a = 0.15 + 2.85 * ((i * 0.618) % 1.0)
        rr = 0.55 + 0.4 * ((i * 0.377) % 1.0)
        x, y = 60 + 33 * rr * math.cos(a), 86 + 28 * rr * math.sin(a)
        if y > 94:
            c.ellipse(x, y, 0.7, 0.7, (140, 110, 95))
    # A crooked, apologetic smile.
    c.line([(47, 102), (55, 105), (64, 104), (74, 99)], 2.2, (140, 60, 55))
    return c.pixels()


if __name__ == "__main__":
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "resources" / "portrait.jpg"
    ppm = b"P6\n%d %d\n255\n" % (W, H) + draw()
    subprocess.run(["convert", "ppm:-", "-strip", "-quality", "90", str(out)], input=ppm, check=True)
