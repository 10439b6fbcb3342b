#!/usr/bin/env python3
"""Draws the program's own pictures (application icon, tool cursors) into resources/.

Every picture is described here as shapes and rendered with 4 x 4 supersampling, so the files
can be made again at any time: `python3 tools/draw-pictures.py`. Only the standard library is
used (PNG through zlib), so nothing needs installing.
"""
import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources")
SS = 4  # samples per pixel along each axis


def write_png(path, width, height, rgba):
    """rgba: list of rows, each a list of (r, g, b, a) tuples."""
    raw = bytearray()
    for row in rgba:
        raw.append(0)
        for r, g, b, a in row:
            raw += bytes((r, g, b, a))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


# --- shapes: each answers "is this point (in picture units 0..1) inside?" --------------------

def rounded_box(x0, y0, x1, y1, r):
    def inside(x, y):
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return x0 <= x <= x1 and y0 <= y <= y1 and (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return inside


def box(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def segment(ax, ay, bx, by, width):
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy or 1e-12
    half = width / 2

    def inside(x, y):
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length2))
        px, py = ax + t * dx - x, ay + t * dy - y
        return px * px + py * py <= half * half
    return inside


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r, width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) <= width / 2


def polygon(points):
    def inside(x, y):
        odd = False
        j = len(points) - 1
        for i, (xi, yi) in enumerate(points):
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                odd = not odd
            j = i
        return odd
    return inside


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def minus(shape, cut):
    return lambda x, y: shape(x, y) and not cut(x, y)


def render(size, layers):
    """layers: (shape, colour) pairs painted in order; colour is (r, g, b) or a function of y."""
    rows = []
    n = SS * SS
    for py in range(size):
        row = []
        for px in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]  # premultiplied
            for sy in range(SS):
                for sx in range(SS):
                    x = (px + (sx + 0.5) / SS) / size
                    y = (py + (sy + 0.5) / SS) / size
                    colour = None
                    for shape, c in layers:
                        if shape(x, y):
                            colour = c(y) if callable(c) else c
                    if colour is not None:
                        acc[0] += colour[0]
                        acc[1] += colour[1]
                        acc[2] += colour[2]
                        acc[3] += 1
            a = acc[3] / n
            if acc[3] == 0:
                row.append((0, 0, 0, 0))
            else:
                row.append(tuple(int(round(v / acc[3])) for v in acc[:3]) + (int(round(a * 255)),))
        rows.append(row)
    return rows


# --- the application icon --------------------------------------------------------------------

def icon_layers():
    def backdrop(y):
        top, bottom = (70, 88, 214), (30, 40, 118)
        return tuple(int(top[i] + (bottom[i] - top[i]) * y) for i in range(3))

    page = rounded_box(0.20, 0.15, 0.70, 0.85, 0.04)
    ink = union(segment(0.29, 0.72, 0.36, 0.62, 0.05), segment(0.36, 0.62, 0.46, 0.60, 0.05))
    pen_body = segment(0.84, 0.18, 0.55, 0.47, 0.13)
    pen_band = segment(0.76, 0.26, 0.72, 0.30, 0.135)
    tip = polygon([(0.50, 0.47), (0.55, 0.52), (0.46, 0.58)])
    plus = union(box(0.77, 0.70, 0.91, 0.74), box(0.82, 0.65, 0.86, 0.79))
    return [
        (rounded_box(0.02, 0.02, 0.98, 0.98, 0.18), backdrop),
        (page, (250, 250, 246)),
        (ink, (24, 24, 32)),
        (pen_body, (245, 160, 40)),
        (pen_band, (200, 60, 50)),
        (tip, (24, 24, 32)),
        (plus, (255, 214, 70)),
    ]


def draw_icon():
    folder = os.path.join(ROOT, "icons")
    os.makedirs(folder, exist_ok=True)
    for size in (16, 32, 48, 128):
        write_png(os.path.join(folder, "tovrin-%d.png" % size), size, size, render(size, icon_layers()))


if __name__ == "__main__":
    draw_icon()
