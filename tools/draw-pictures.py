#!/usr/bin/env python3
"""Draws the program's own pictures (application icon, tool cursors, tool window icons) into
resources/.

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


def write_png(path, width, height, rgba, text=None):
    """rgba: list of rows, each a list of (r, g, b, a) tuples; text: optional tEXt entries."""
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
    for key, value in (text or {}).items():
        png += chunk(b"tEXt", key.encode("latin-1") + b"\0" + value.encode("latin-1"))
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


# --- tool cursors ------------------------------------------------------------------------------
# 32 x 32, drawn in black with a one-pixel white rim so that they show on any canvas. Coordinates
# below are in pixels. Each cursor is a base (crosshair, arrow or a centred sign), an optional
# glyph in the lower right naming the tool, and an optional badge (plus, minus, cross).

CUR = 32
P = 1.0 / CUR


def px(shape_fn, *args):
    """A shape given in pixel units."""
    return shape_fn(*[a * P for a in args])


def seg(x0, y0, x1, y1, w=1.4):
    return px(segment, x0, y0, x1, y1, w)


def rect_outline(x0, y0, x1, y1, w=1.2, dashed=False):
    parts = []
    for (ax, ay, bx, by) in ((x0, y0, x1, y0), (x1, y0, x1, y1), (x1, y1, x0, y1), (x0, y1, x0, y0)):
        if dashed:
            n = max(1, int(round(math.hypot(bx - ax, by - ay) / 2.5)))
            for i in range(0, n, 2):
                t0, t1 = i / n, min(1.0, (i + 1) / n)
                parts.append(seg(ax + (bx - ax) * t0, ay + (by - ay) * t0, ax + (bx - ax) * t1, ay + (by - ay) * t1, w))
        else:
            parts.append(seg(ax, ay, bx, by, w))
    return union(*parts)


def ellipse_outline(cx, cy, rx, ry, w=1.2, dashed=False):
    parts = []
    n = 24
    for i in range(n):
        if dashed and i % 2:
            continue
        a0, a1 = 2 * math.pi * i / n, 2 * math.pi * (i + 1) / n
        parts.append(seg(cx + rx * math.cos(a0), cy + ry * math.sin(a0), cx + rx * math.cos(a1), cy + ry * math.sin(a1), w))
    return union(*parts)


def poly_outline(points, w=1.2, dashed=False):
    parts = []
    for i, (ax, ay) in enumerate(points):
        bx, by = points[(i + 1) % len(points)]
        if dashed:
            mx, my = (ax + bx) / 2, (ay + by) / 2
            parts.append(seg(ax, ay, mx, my, w))
        else:
            parts.append(seg(ax, ay, bx, by, w))
    return union(*parts)


def filled(points):
    return polygon([(x * P, y * P) for x, y in points])


def crosshair(cx=15.5, cy=15.5, r=6, gap=2):
    return union(seg(cx - r, cy, cx - gap, cy, 1.2), seg(cx + gap, cy, cx + r, cy, 1.2),
                 seg(cx, cy - r, cx, cy - gap, 1.2), seg(cx, cy + gap, cx, cy + r, 1.2))


def arrow():
    return filled([(1, 1), (1, 17), (5, 13), (8, 20), (10.5, 19), (7.5, 12), (12.5, 12)])


def four_way(cx, cy, r):
    h = r * 0.35
    return union(seg(cx - r, cy, cx + r, cy, 1.4), seg(cx, cy - r, cx, cy + r, 1.4),
                 filled([(cx - r - 1, cy), (cx - r + h, cy - h), (cx - r + h, cy + h)]),
                 filled([(cx + r + 1, cy), (cx + r - h, cy - h), (cx + r - h, cy + h)]),
                 filled([(cx, cy - r - 1), (cx - h, cy - r + h), (cx + h, cy - r + h)]),
                 filled([(cx, cy + r + 1), (cx - h, cy + r - h), (cx + h, cy + r - h)]))


def double_arrow(cx, cy, r, vertical):
    h = r * 0.4
    if vertical:
        return union(seg(cx, cy - r, cx, cy + r, 1.6), filled([(cx, cy - r - 2), (cx - h, cy - r + h), (cx + h, cy - r + h)]),
                     filled([(cx, cy + r + 2), (cx - h, cy + r - h), (cx + h, cy + r - h)]))
    return union(seg(cx - r, cy, cx + r, cy, 1.6), filled([(cx - r - 2, cy), (cx - r + h, cy - h), (cx - r + h, cy + h)]),
                 filled([(cx + r + 2, cy), (cx + r - h, cy - h), (cx + r - h, cy + h)]))


def circular_arrow(cx, cy, r):
    parts = []
    n = 18
    for i in range(n - 3):
        a0, a1 = 2 * math.pi * i / n, 2 * math.pi * (i + 1) / n
        parts.append(seg(cx + r * math.cos(a0), cy + r * math.sin(a0), cx + r * math.cos(a1), cy + r * math.sin(a1), 1.6))
    a = 2 * math.pi * (n - 3) / n
    ex, ey = cx + r * math.cos(a), cy + r * math.sin(a)
    parts.append(filled([(ex + 3.5, ey + 1.5), (ex - 2.5, ey + 3), (ex - 0.5, ey - 3.5)]))
    return union(*parts)


# Glyphs in the lower-right 14 x 14 box (17..31).
GLYPHS = {
    "brush": lambda: union(seg(29, 18, 22, 25, 2.4), filled([(22, 23), (24, 26), (19.5, 30.5), (18.5, 29.5)])),
    "eraser": lambda: union(poly_outline([(18, 27), (25, 20), (30, 25), (23, 32)], 1.2), seg(20, 29, 26, 23, 1.2)),
    "select": lambda: rect_outline(18, 19, 30, 30, 1.1, dashed=True),
    "range": lambda: union(rect_outline(18, 19, 30, 30, 1.1, dashed=True), seg(18, 19, 23, 19, 1.6), seg(18, 19, 18, 24, 1.6)),
    "rope": lambda: union(ellipse_outline(24, 23, 6, 4, 1.2), seg(20, 26, 19, 31, 1.2)),
    "polygon": lambda: poly_outline([(18, 30), (20, 19), (30, 22), (27, 30)], 1.2, dashed=True),
    "ellipse": lambda: ellipse_outline(24, 25, 6, 5, 1.1, dashed=True),
    "wand": lambda: union(seg(18, 31, 26, 23, 1.6), seg(27, 17, 27, 23, 1.1), seg(24, 20, 30, 20, 1.1), seg(25, 18, 29, 22, 0.9), seg(29, 18, 25, 22, 0.9)),
    "bucket": lambda: union(poly_outline([(19, 22), (25, 18), (30, 25), (24, 29)], 1.2), px(circle, 20, 29, 1.8)),
    "ruler": lambda: union(poly_outline([(17, 28), (28, 17), (31, 20), (20, 31)], 1.1), seg(21, 25, 22.5, 26.5, 1.0), seg(24, 22, 25.5, 23.5, 1.0), seg(27, 19, 28.5, 20.5, 1.0)),
    "stamp": lambda: union(px(box, 22, 18, 27, 23), seg(24.5, 23, 24.5, 26, 2.0), px(box, 18, 26, 31, 29), seg(18, 31, 31, 31, 1.0)),
    "gradation": lambda: union(rect_outline(18, 20, 30, 29, 1.0), filled([(18, 20), (30, 20), (30, 29)]), seg(18, 29, 30, 20, 0.5)),
    "line": lambda: union(seg(18, 30, 30, 19, 1.4), px(circle, 18, 30, 1.5), px(circle, 30, 19, 1.5)),
    "vertical": lambda: union(seg(24, 18, 24, 31, 1.6), seg(20, 18, 28, 18, 1.2), seg(20, 31, 28, 31, 1.2)),
    "layers": lambda: union(poly_outline([(18, 22), (24, 19), (30, 22), (24, 25)], 1.1), poly_outline([(18, 26), (24, 29), (30, 26)], 1.1)),
    "node": lambda: rect_outline(21, 21, 28, 28, 1.4),
    "node2": lambda: px(circle, 24.5, 24.5, 3.2),
    "width": lambda: union(double_arrow(24.5, 24.5, 5, False), seg(24.5, 20, 24.5, 29, 1.0)),
    "move": lambda: four_way(24.5, 24.5, 5.5),
    "clip": lambda: union(seg(28, 18, 28, 27, 1.6), seg(28, 27, 21, 27, 1.6), filled([(18, 27), (22, 23.5), (22, 30.5)])),
    "mask": lambda: union(rect_outline(18, 18, 31, 31, 1.3), ellipse_outline(24.5, 24.5, 3.5, 3.5, 1.3)),
    "link": lambda: union(ellipse_outline(22, 26, 3.5, 2.2, 1.3), ellipse_outline(27, 22, 3.5, 2.2, 1.3)),
    "texture": lambda: union(px(box, 18, 18, 22, 22), px(box, 26, 18, 30, 22), px(box, 22, 22, 26, 26), px(box, 18, 26, 22, 30), px(box, 26, 26, 30, 30)),
    "target": lambda: union(ellipse_outline(24.5, 24.5, 5, 5, 1.1), px(circle, 24.5, 24.5, 1.5)),
}

BADGES = {
    "plus": lambda: union(seg(22, 5, 30, 5, 1.8), seg(26, 1, 26, 9, 1.8)),
    "minus": lambda: seg(22, 5, 30, 5, 1.8),
    "cross": lambda: union(seg(22, 1, 30, 9, 1.8), seg(30, 1, 22, 9, 1.8)),
}

# name: (base, glyphs, badge, hot spot); base "cross" has its hot spot at the crosshair centre.
CURSORS = {
    "BRUSH": ("cross", ["brush"], None),
    "ERASER": ("cross", ["eraser"], None),
    "SELECT": ("cross", ["select"], None),
    "SELECTPLUS": ("cross", ["select"], "plus"),
    "SELECTMINUS": ("cross", ["select"], "minus"),
    "BUCKET": ("cross", ["bucket"], None),
    "SELECTWAND": ("cross", ["wand"], None),
    "SELECTWANDPLUS": ("cross", ["wand"], "plus"),
    "SELECTWANDMINUS": ("cross", ["wand"], "minus"),
    "ZOOMIN": ("zoom", [], "plus"),
    "ZOOMOUT": ("zoom", [], "minus"),
    "SPOIT": ("spoit", [], None),
    "RULER": ("cross", ["ruler"], None),
    "STAMP": ("cross", ["stamp"], None),
    "STAMPGET": ("cross", ["target"], None),
    "SELECTRANGE": ("cross", ["range"], None),
    "SELECTRANGEPLUS": ("cross", ["range"], "plus"),
    "SELECTRANGEMINUS": ("cross", ["range"], "minus"),
    "BRUSHDIS": ("cross", ["brush"], "cross"),
    "SELECTMOVE": ("arrow", ["select"], None),
    "BRUSHRULER": ("cross", ["brush", "ruler"], None),
    "GRADATION": ("cross", ["gradation"], None),
    "BRUSHV": ("cross", ["vertical"], None),
    "MYCROSS": ("bigcross", [], None),
    "BRUSHSTR": ("cross", ["line"], None),
    "MOVESELECT": ("arrow", ["move"], None),
    "MOVESELECTCOPY": ("arrow", ["move"], "plus"),
    "LAYERACTIVE": ("arrow", ["layers"], None),
    "SELECTROPE": ("cross", ["rope"], None),
    "SELECTROPEPLUS": ("cross", ["rope"], "plus"),
    "SELECTROPEMINUS": ("cross", ["rope"], "minus"),
    "SELECTPOLYGON": ("cross", ["polygon"], None),
    "SELECTPOLYGONPLUS": ("cross", ["polygon"], "plus"),
    "SELECTPOLYGONMINUS": ("cross", ["polygon"], "minus"),
    "SELECTELLIPSE": ("cross", ["ellipse"], None),
    "SELECTELLIPSEPLUS": ("cross", ["ellipse"], "plus"),
    "SELECTELLIPSEMINUS": ("cross", ["ellipse"], "minus"),
    "PATH": ("arrow", ["node"], None),
    "PATHMOVE": ("arrow", ["move"], None),
    "PATHPLUS": ("arrow", ["node"], "plus"),
    "PATHMINUS": ("arrow", ["node"], "minus"),
    "PATHWIDTH": ("arrow", ["width"], None),
    "PATH2": ("arrow", ["node2"], None),
    "PATHMOVE2": ("arrow", ["node2", "move"], None),
    "PATHPLUS2": ("arrow", ["node2"], "plus"),
    "PATHMINUS2": ("arrow", ["node2"], "minus"),
    "MOVE": ("move", [], None),
    "ROT": ("rot", [], None),
    "PATHLR": ("lr", [], None),
    "PATHUD": ("ud", [], None),
    "STAMPTEX": ("cross", ["texture"], None),
    "HANDMOVE": ("hand", [], None),
    "HANDROT": ("hand", [], "rot"),
    "CLIP_ENABLE": ("arrow", ["clip"], None),
    "CLIP_DISABLE": ("arrow", ["clip"], "cross"),
    "MASK_ENABLE": ("arrow", ["mask"], None),
    "MASK_DISABLE": ("arrow", ["mask"], "cross"),
    "LAYERLINK_ENABLE": ("arrow", ["link"], None),
    "LAYERLINK_DISABLE": ("arrow", ["link"], "cross"),
    "MOVELINK": ("move", ["link"], None),
}


def hand():
    palm = filled([(9, 16), (9, 26), (12, 30), (21, 30), (24, 25), (25, 17), (23, 16), (22, 19), (21, 12), (19, 12), (18, 17), (18, 9), (16, 8), (15, 16), (14, 10), (12, 10), (12, 18), (10, 15)])
    return palm


def base_shape(kind):
    if kind == "cross":
        return crosshair(), (15, 15)
    if kind == "bigcross":
        return union(seg(15.5, 2, 15.5, 29, 1.1), seg(2, 15.5, 29, 15.5, 1.1)), (15, 15)
    if kind == "arrow":
        return arrow(), (1, 1)
    if kind == "zoom":
        return union(ellipse_outline(12, 12, 8, 8, 1.8), seg(18, 18, 27, 27, 3.0)), (12, 12)
    if kind == "spoit":
        return union(seg(2, 29, 16, 15, 1.6), seg(16, 15, 24, 7, 3.2), seg(18, 9, 22, 13, 2.2)), (2, 29)
    if kind == "move":
        return four_way(15.5, 15.5, 11), (15, 15)
    if kind == "rot":
        return circular_arrow(15.5, 15.5, 9), (15, 15)
    if kind == "lr":
        return double_arrow(15.5, 15.5, 10, False), (15, 15)
    if kind == "ud":
        return double_arrow(15.5, 15.5, 10, True), (15, 15)
    if kind == "hand":
        return hand(), (16, 16)
    raise ValueError(kind)


def render_cursor(name):
    kind, glyphs, badge = CURSORS[name]
    shape, hot = base_shape(kind)
    parts = [shape] + [GLYPHS[g]() for g in glyphs]
    if badge == "rot":
        parts.append(union(*[seg(24 + 5 * math.cos(a / 8 * math.pi), 6 + 5 * math.sin(a / 8 * math.pi),
                                 24 + 5 * math.cos((a + 1) / 8 * math.pi), 6 + 5 * math.sin((a + 1) / 8 * math.pi), 1.4) for a in range(12)]))
    elif badge:
        parts.append(BADGES[badge]())
    ink = union(*parts)
    cov = []
    for y in range(CUR):
        row = []
        for x in range(CUR):
            hits = 0
            for sy in range(3):
                for sx in range(3):
                    if ink((x + (sx + 0.5) / 3) * P, (y + (sy + 0.5) / 3) * P):
                        hits += 1
            row.append(hits / 9)
        cov.append(row)
    rows = []
    for y in range(CUR):
        row = []
        for x in range(CUR):
            c = cov[y][x]
            rim = max(cov[yy][xx] for yy in range(max(0, y - 1), min(CUR, y + 2)) for xx in range(max(0, x - 1), min(CUR, x + 2)))
            rim = min(1.0, rim * 2)
            alpha = c + (1 - c) * rim
            if alpha <= 0:
                row.append((0, 0, 0, 0))
                continue
            white = (1 - c) * rim / alpha
            v = int(round(255 * white))
            row.append((v, v, v, int(round(alpha * 255))))
        rows.append(row)
    return rows, hot


def draw_cursors():
    folder = os.path.join(ROOT, "cursors")
    os.makedirs(folder, exist_ok=True)
    for name in CURSORS:
        rows, hot = render_cursor(name)
        write_png(os.path.join(folder, name + ".png"), CUR, CUR, rows, {"HotSpot": "%d,%d" % hot})


# --- the About boxes' pictures ------------------------------------------------------------------
# A comic page being drawn: three panels, a speech balloon, a pen and the program's plus, on the
# icon's blue. Coordinates are in units of the picture's height (x runs to width / height).

def render_rect(width, height, layers, ss=2):
    rows = []
    n = ss * ss
    for py in range(height):
        row = []
        for px_ in range(width):
            acc = [0.0, 0.0, 0.0]
            for sy in range(ss):
                for sx in range(ss):
                    x = (px_ + (sx + 0.5) / ss) / height
                    y = (py + (sy + 0.5) / ss) / height
                    colour = (0, 0, 0)
                    for shape, c in layers:
                        if shape(x, y):
                            colour = c(x, y) if callable(c) else c
                    for i in range(3):
                        acc[i] += colour[i]
            row.append(tuple(int(round(v / n)) for v in acc) + (255,))
        rows.append(row)
    return rows


def about_layers(aspect):
    def backdrop(x, y):
        top, bottom = (70, 88, 214), (30, 40, 118)
        t = min(1.0, max(0.0, 0.7 * y + 0.3 * x / aspect))
        return tuple(int(top[i] + (bottom[i] - top[i]) * t) for i in range(3))

    # The page, a little to the left of the middle, with its shadow.
    left = aspect * 0.5 - 0.42
    page = rounded_box(left, 0.08, left + 0.62, 0.92, 0.02)
    shadow = rounded_box(left + 0.025, 0.105, left + 0.645, 0.945, 0.02)
    frame_w = 0.012
    panels = union(
        rect_outline_units(left + 0.05, 0.13, left + 0.57, 0.40, frame_w),
        rect_outline_units(left + 0.05, 0.44, left + 0.29, 0.87, frame_w),
        rect_outline_units(left + 0.33, 0.44, left + 0.57, 0.87, frame_w))
    balloon = union(
        lambda x, y: ((x - (left + 0.20)) / 0.10) ** 2 + ((y - 0.24) / 0.065) ** 2 <= 1,
        polygon([(left + 0.22, 0.29), (left + 0.27, 0.35), (left + 0.26, 0.28)]))
    balloon_rim = minus(
        union(lambda x, y: ((x - (left + 0.20)) / 0.11) ** 2 + ((y - 0.24) / 0.075) ** 2 <= 1,
              polygon([(left + 0.21, 0.29), (left + 0.28, 0.37), (left + 0.27, 0.28)])),
        balloon)
    # Ink already on the page: a horizon, a hill and a figure's head in the lower panels.
    ink = union(
        segment(left + 0.07, 0.70, left + 0.27, 0.66, 0.010),
        ring(left + 0.45, 0.62, 0.06, 0.012),
        segment(left + 0.45, 0.68, left + 0.45, 0.80, 0.012),
        segment(left + 0.37, 0.85, left + 0.45, 0.80, 0.010),
        segment(left + 0.53, 0.85, left + 0.45, 0.80, 0.010),
        segment(left + 0.30, 0.33, left + 0.55, 0.18, 0.008))
    # The pen, from the upper right down to the last stroke.
    tip_x, tip_y = left + 0.55, 0.18
    pen_body = segment(tip_x + 0.42, tip_y - 0.30, tip_x + 0.06, tip_y - 0.03, 0.075)
    pen_band = segment(tip_x + 0.33, tip_y - 0.235, tip_x + 0.30, tip_y - 0.21, 0.078)
    tip = polygon([(tip_x - 0.005, tip_y + 0.005), (tip_x + 0.075, tip_y - 0.055), (tip_x + 0.04, tip_y - 0.01),
                   (tip_x + 0.045, tip_y + 0.02)])
    px0, py0 = aspect - 0.16, 0.78
    plus = union(box(px0 - 0.08, py0 - 0.022, px0 + 0.08, py0 + 0.022),
                 box(px0 - 0.022, py0 - 0.08, px0 + 0.022, py0 + 0.08))
    return [
        (box(0, 0, aspect, 1), backdrop),
        (shadow, (20, 26, 80)),
        (page, (250, 250, 246)),
        (panels, (24, 24, 32)),
        (balloon_rim, (24, 24, 32)),
        (balloon, (255, 255, 255)),
        (ink, (24, 24, 32)),
        (pen_body, (245, 160, 40)),
        (pen_band, (200, 60, 50)),
        (tip, (24, 24, 32)),
        (plus, (255, 214, 70)),
    ]


def rect_outline_units(x0, y0, x1, y1, w):
    return union(segment(x0, y0, x1, y0, w), segment(x1, y0, x1, y1, w),
                 segment(x1, y1, x0, y1, w), segment(x0, y1, x0, y0, w))


def draw_about():
    folder = os.path.join(ROOT, "about")
    os.makedirs(folder, exist_ok=True)
    for name, (w, h) in (("about.png", (300, 200)), ("about-wide.png", (550, 309))):
        write_png(os.path.join(folder, name), w, h, render_rect(w, h, about_layers(w / h)))


# --- the tool windows' icons -------------------------------------------------------------------
# Stored as opaque pictures in which red carries the opacity and green the grey level (blue is
# 0); the tool windows decode them into grey pictures with alpha. Coordinates are in pixels of
# the icon; each icon is a list of (shape, grey) layers painted in order, grey being 0 .. 255 or a
# function of (x, y).

INK = 40        # outlines and strokes
MID = 128       # fills
LIGHT = 208     # highlights and inner fills
WHITE = 255


def render_icon(width, height, layers, ss=4):
    rows = []
    n = ss * ss
    for py in range(height):
        row = []
        for px_ in range(width):
            cover = 0
            grey = 0.0
            for sy in range(ss):
                for sx in range(ss):
                    x = px_ + (sx + 0.5) / ss
                    y = py + (sy + 0.5) / ss
                    value = None
                    for shape, g in layers:
                        if shape(x, y):
                            value = g(x, y) if callable(g) else g
                    if value is not None:
                        cover += 1
                        grey += value
            alpha = int(round(255 * cover / n))
            level = int(round(grey / cover)) if cover else 0
            row.append((alpha, level, 0, 255))
        rows.append(row)
    return rows


def ellipse(cx, cy, rx, ry):
    return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1


def ellipse_ring(cx, cy, rx, ry, w):
    def inside(x, y):
        r = math.hypot((x - cx) / rx, (y - cy) / ry)
        return abs(r - 1) * min(rx, ry) <= w / 2
    return inside


def path(points, w, closed=False, dashed=False, dash=2.0):
    """Segments through the points; dashed paths alternate ink and gap of `dash` pixels."""
    pairs = list(zip(points, points[1:] + points[:1] if closed else points[1:]))
    parts = []
    carry = 0.0
    for (ax, ay), (bx, by) in pairs:
        length = math.hypot(bx - ax, by - ay)
        if not dashed:
            parts.append(segment(ax, ay, bx, by, w))
            continue
        t = 0.0
        while t < length:
            phase = (carry + t) % (2 * dash)
            step = min(dash - phase % dash, length - t)
            if phase < dash:
                t0, t1 = t / length, (t + step) / length
                parts.append(segment(ax + (bx - ax) * t0, ay + (by - ay) * t0,
                                     ax + (bx - ax) * t1, ay + (by - ay) * t1, w))
            t += step
        carry += length
    return union(*parts)


def rect_path(x0, y0, x1, y1):
    return [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]


def ellipse_points(cx, cy, rx, ry, n=32, a0=0.0, a1=2 * math.pi):
    return [(cx + rx * math.cos(a0 + (a1 - a0) * i / n), cy + ry * math.sin(a0 + (a1 - a0) * i / n))
            for i in range(n + 1)]


def arrow_head(tx, ty, dx, dy, size):
    """A filled triangle with its point at (tx, ty), pointing along (dx, dy)."""
    length = math.hypot(dx, dy) or 1
    ux, uy = dx / length, dy / length
    bx, by = tx - ux * size, ty - uy * size
    return polygon([(tx, ty), (bx - uy * size * 0.6, by + ux * size * 0.6), (bx + uy * size * 0.6, by - ux * size * 0.6)])


def arrow(ax, ay, bx, by, w, head):
    dx, dy = bx - ax, by - ay
    length = math.hypot(dx, dy) or 1
    sx, sy = bx - dx / length * head * 0.8, by - dy / length * head * 0.8
    return union(segment(ax, ay, sx, sy, w), arrow_head(bx, by, dx, dy, head))


def turning_arrow(cx, cy, r, w, head, start=-0.5 * math.pi, sweep=1.5 * math.pi):
    points = ellipse_points(cx, cy, r, r, 24, start, start + sweep)
    ex, ey = points[-1]
    px_, py_ = points[-2]
    return union(path(points[:-1], w), arrow_head(ex + (ex - px_) * 1.5, ey + (ey - py_) * 1.5, ex - px_, ey - py_, head))


def four_arrows(cx, cy, r, w, head):
    return union(arrow(cx, cy, cx - r, cy, w, head), arrow(cx, cy, cx + r, cy, w, head),
                 arrow(cx, cy, cx, cy - r, w, head), arrow(cx, cy, cx, cy + r, w, head))


def gear(cx, cy, r_tip, r_root, teeth, hole):
    def inside(x, y):
        d = math.hypot(x - cx, y - cy)
        if d <= hole:
            return False
        if d <= r_root:
            return True
        if d > r_tip:
            return False
        a = (math.atan2(y - cy, x - cx) / (2 * math.pi) * teeth) % 1.0
        return 0.25 <= a <= 0.75
    return inside


def outlined(shape_points, fill, w=1.2):
    """A filled polygon with an ink outline."""
    return [(polygon(shape_points), fill), (path(shape_points, w, closed=True), INK)]


def pen(tip_x, tip_y, length, w):
    """A pen lying from the lower left (its tip) to the upper right."""
    d = length / math.sqrt(2)
    bx, by = tip_x + d, tip_y - d
    nib = w * 1.2
    cx, cy = tip_x + nib, tip_y - nib
    return [
        (segment(cx, cy, bx, by, w + 1.4), INK),
        (segment(cx + 0.7, cy - 0.7, bx - 0.5, by + 0.5, w - 0.6), LIGHT),
        (polygon([(tip_x, tip_y), (cx - w * 0.55, cy - w * 0.55), (cx + w * 0.55, cy + w * 0.55)]), INK),
    ]


def hand_shape(scale, ox, oy):
    pts = [(9, 16), (9, 26), (12, 30), (21, 30), (24, 25), (25, 17), (23, 16), (22, 19), (21, 12),
           (19, 12), (18, 17), (18, 9), (16, 8), (15, 16), (14, 10), (12, 10), (12, 18), (10, 15)]
    return [(ox + x * scale, oy + y * scale) for x, y in pts]


def magnifier(sign):
    parts = [(ellipse(10, 10, 6.5, 6.5), WHITE), (ellipse_ring(10, 10, 6.5, 6.5, 2.0), INK),
             (segment(14.8, 14.8, 20.5, 20.5, 3.4), INK), (segment(7, 10, 13, 10, 1.8), INK)]
    if sign == "+":
        parts.append((segment(10, 7, 10, 13, 1.8), INK))
    return parts


def bezier(p0, p1, p2, p3, n=24):
    out = []
    for i in range(n + 1):
        t = i / n
        u = 1 - t
        out.append((u ** 3 * p0[0] + 3 * u * u * t * p1[0] + 3 * u * t * t * p2[0] + t ** 3 * p3[0],
                    u ** 3 * p0[1] + 3 * u * u * t * p1[1] + 3 * u * t * t * p2[1] + t ** 3 * p3[1]))
    return out


def anchor(x, y, s=2.2):
    return [(box(x - s, y - s, x + s, y + s), INK), (box(x - s + 1, y - s + 1, x + s - 1, y + s - 1), WHITE)]


def ruler(points, ticks, w=1.0):
    layers = outlined(points, LIGHT, w)
    for (ax, ay, bx, by) in ticks:
        layers.append((segment(ax, ay, bx, by, 1.0), INK))
    return layers


def diagonal_ticks(x0, y0, step, count, length, long_every=0):
    """Ticks along a ruler edge running from (x0, y0) up and to the right."""
    out = []
    for i in range(count):
        s = length * (1.6 if long_every and i % long_every == 0 else 1.0)
        x, y = x0 + i * step, y0 - i * step
        out.append((x, y, x + s * 0.7071, y + s * 0.7071))
    return out


def tool_icons():
    icons = {}
    # Brushes.
    icons["ImageBrushBrush"] = (24, 24, pen(3.5, 20.5, 21, 3.4) + [
        (path([(2.5, 23), (5, 22.2), (8, 22.6), (11, 22)], 1.1), INK)])
    eraser = [(4, 15), (13, 6), (20.5, 13.5), (11.5, 22.5)]
    icons["ImageBrushErase"] = (24, 24, outlined(eraser, LIGHT) + outlined([(4, 15), (8, 11), (16.5, 19.5), (11.5, 22.5)], MID) + [
        (segment(12, 22.6, 22, 22.6, 1.0), INK)])
    dots = []
    for i, (x, y) in enumerate([(3, 18), (6, 18), (9, 15), (12, 12), (15, 12), (18, 9), (18, 6)]):
        dots.append((box(x, y, x + 3, y + 3), INK if i % 2 == 0 else MID))
    icons["ImageBrushDot"] = (24, 24, [(path(rect_path(2.5, 2.5, 21.5, 21.5), 0.8, closed=True, dashed=True, dash=1.5), LIGHT)] + dots)
    icons["ImageBrushStamp"] = (24, 24, [
        (ellipse(12, 5.5, 3.4, 3.2), INK), (ellipse(12, 5.5, 2.0, 1.8), LIGHT),
        (box(10.2, 8, 13.8, 12.5), INK),
        (rounded_box(3.5, 12, 20.5, 17.5, 1.5), INK), (rounded_box(4.7, 13.2, 19.3, 16.3, 0.8), LIGHT),
        (segment(4, 20.8, 20, 20.8, 1.6), MID)])
    # Shapes.
    icons["ImageFillRect"] = (24, 24, outlined(rect_path(3.5, 5.5, 20.5, 18.5), MID))
    icons["ImageFillEllipse"] = (24, 24, [(ellipse(12, 12, 8.8, 6.8), MID), (ellipse_ring(12, 12, 8.8, 6.8, 1.2), INK)])
    icons["ImageFillPoly"] = (24, 24, outlined([(3.5, 19.5), (6.5, 4.5), (13, 9.5), (20.5, 3.5), (19.5, 20)], MID))
    icons["ImageFillLine"] = (24, 24, [(segment(4, 19.5, 20, 4.5, 3.6), INK)])
    icons["ImageFillFrame"] = (24, 24, [(path([(3.5, 19), (8.5, 5), (15, 16), (20.5, 4.5)], 2.8), INK)])
    icons["ImageFillFrameRect"] = (24, 24, [(path(rect_path(4.5, 5.5, 19.5, 18.5), 2.8, closed=True), INK)])
    # Objects and panels.
    curve = bezier((4, 19), (5, 7), (16, 20), (20, 5))
    icons["ImagePathObject"] = (24, 24, [(path(curve, 1.4), INK), (segment(4, 19, 5, 10, 0.8), MID),
                                         (ellipse(5, 9.5, 1.3, 1.3), MID)] + anchor(4, 19) + anchor(20, 5))
    icons["ImageKnife"] = (24, 24, [
        (path(rect_path(2.5, 2.5, 21.5, 9.5), 1.2, closed=True), INK),
        (path(rect_path(2.5, 13.5, 21.5, 21.5), 1.2, closed=True), INK),
        (polygon([(9, 12.2), (21.5, 9.6), (23, 11.4), (10, 13.2)]), MID),
        (path([(9, 12.2), (21.5, 9.6), (23, 11.4), (10, 13.2)], 0.9, closed=True), INK)])
    bucket = [(5.5, 9), (13, 4.5), (19.5, 12), (12, 17.5)]
    icons["ImageFillBucket"] = (24, 24, outlined(bucket, LIGHT) + [
        (ellipse_ring(12.5, 7, 5.5, 3.5, 1.0), INK),
        (polygon([(5.5, 9), (3.5, 14), (4, 17), (6, 14), (8.5, 11.5)]), MID),
        (ellipse(4.6, 19.4, 1.7, 1.9), INK)])
    icons["ImageMaterialGrad"] = (24, 24, [
        (box(3, 5, 21, 19), lambda x, y: int(INK + (WHITE - INK) * min(1.0, max(0.0, (x - 3) / 18)))),
        (path(rect_path(3, 5, 21, 19), 1.2, closed=True), INK)])
    icons["ImageText"] = (24, 24, [(path([(5.5, 20.5), (12, 3.5), (18.5, 20.5)], 2.6), INK),
                                   (segment(8.3, 14.2, 15.7, 14.2, 2.0), INK)])
    icons["ImageMove"] = (24, 24, [(four_arrows(12, 12, 9.5, 1.8, 3.6), INK)])
    # Selections.
    icons["ImageSelectRect"] = (24, 24, [(path(rect_path(3.5, 5.5, 20.5, 18.5), 1.3, closed=True, dashed=True), INK)])
    icons["ImageSelectEllipse"] = (24, 24, [(path(ellipse_points(12, 12, 8.8, 6.8, 40), 1.3, dashed=True), INK)])
    icons["ImageSelectPoly"] = (24, 24, [(path([(3.5, 19.5), (6.5, 4.5), (13, 9.5), (20.5, 3.5), (19.5, 20)], 1.3,
                                               closed=True, dashed=True), INK)])
    icons["ImageSelectNawa"] = (24, 24, [(ellipse_ring(13, 9, 8.5, 5.5, 1.5), INK),
                                         (path(bezier((8, 13.5), (4, 16), (10, 19), (5, 22)), 1.4), INK),
                                         (ellipse(8, 13.8, 1.6, 1.6), INK)])
    icons["ImageSelectWand"] = (24, 24, [
        (segment(3.5, 20.5, 13.5, 10.5, 3.0), INK), (segment(11.5, 12.5, 13.5, 10.5, 1.6), WHITE),
        (segment(17.5, 2.5, 17.5, 11.5, 1.3), INK), (segment(13, 7, 22, 7, 1.3), INK),
        (segment(14.5, 3.5, 20.5, 10.5, 0.9), MID), (segment(20.5, 3.5, 14.5, 10.5, 0.9), MID)])
    icons["ImageSelectPen"] = (24, 24, [(path(ellipse_points(9, 15, 6.5, 5.5, 36), 1.2, dashed=True), INK)]
                               + pen(7.5, 16.5, 17, 3.0))
    # View tools.
    icons["ImageViewSpoit"] = (24, 24, [
        (segment(16, 8, 6, 18, 4.4), INK), (segment(15, 9, 7, 17, 2.2), LIGHT),
        (ellipse(18.3, 5.7, 3.6, 3.6), INK), (segment(14, 6, 18, 10, 2.4), INK),
        (segment(6, 18, 3, 21, 1.6), INK)])
    icons["ImageViewRuler"] = (24, 24, ruler([(1.5, 16.5), (16.5, 1.5), (22.5, 7.5), (7.5, 22.5)],
                                            diagonal_ticks(4.5, 13.5, 3, 4, 2.2, 2)))
    hand = hand_shape(0.72, 0.5, -0.2)
    icons["ImageViewMove"] = (24, 24, outlined(hand, WHITE, 1.3))
    icons["ImageViewRot"] = (24, 24, [(turning_arrow(12, 12, 8, 2.0, 4.2), INK), (ellipse(12, 12, 1.8, 1.8), MID)])
    icons["ImageViewZoomIn"] = (24, 24, magnifier("+"))
    icons["ImageViewZoomOut"] = (24, 24, magnifier("-"))
    icons["ImageNone"] = (24, 22, [(ellipse_ring(12, 11, 7.5, 7.5, 1.6), MID), (segment(6.7, 16.3, 17.3, 5.7, 1.6), MID)])
    return icons


def snap_icons():
    icons = {}
    wave = [(2 + i * 0.5, 9 + 3.5 * math.sin(i * 0.5 / 14 * 2 * math.pi)) for i in range(29)]
    icons["ImageAlignBrushOff"] = (18, 18, [(path(wave, 1.4), INK)])
    icons["ImageAlignBrushPara"] = (18, 18, [(segment(2, 16 - k * 5, 16 - k * 5, 2, 1.3), INK) for k in (0, 1)] +
                                    [(segment(7, 16, 16, 7, 1.3), INK)])
    icons["ImageAlignBrushXY"] = (18, 18, [(segment(2, y, 16, y, 1.2), INK) for y in (6, 12)] +
                                  [(segment(x, 2, x, 16, 1.2), INK) for x in (6, 12)])
    icons["ImageAlignBrush3D"] = (18, 18, [(segment(9, 3, x, 16, 1.1), INK) for x in (2, 7, 11, 16)] +
                                  [(segment(1, 3, 17, 3, 0.9), MID)])
    icons["ImageAlignBrushFour"] = (18, 18, [(segment(1.5, 6, 16.5, y, 1.0), INK) for y in (2, 10, 16)] +
                                    [(segment(16.5, 6, 1.5, y, 1.0), MID) for y in (2, 10, 16)])
    rays = []
    for k in range(8):
        a = k * math.pi / 4 + math.pi / 8
        rays.append((segment(9 + 3.5 * math.cos(a), 9 + 3.5 * math.sin(a), 9 + 8.5 * math.cos(a), 9 + 8.5 * math.sin(a), 1.2), INK))
    icons["ImageAlignBrushConcent"] = (18, 18, rays + [(ellipse(9, 9, 1.3, 1.3), MID)])
    icons["ImageAlignBrushCircle"] = (18, 18, [(ellipse_ring(9, 9, r, r, 1.1), INK) for r in (2.5, 5, 7.5)])
    icons["ImageAlignBrushCurve"] = (18, 18, [(path(bezier((2, 15), (4, 2), (14, 16), (16, 3)), 1.3), INK),
                                              (ellipse(2.5, 14.5, 1.6, 1.6), MID), (ellipse(15.5, 3.5, 1.6, 1.6), MID)])
    icons["ImageAlignShapeOff"] = (18, 18, [(path(rect_path(3, 3, 15, 15), 1.3, closed=True), INK)])
    grid = [(segment(2, c, 16, c, 1.0), INK) for c in (2.5, 9, 15.5)] + [(segment(c, 2, c, 16, 1.0), INK) for c in (2.5, 9, 15.5)]
    icons["ImageAlignShapeGrid"] = (18, 18, grid)
    cm_ticks = [(segment(x, 10, x, 10 - (5 if i % 2 == 0 else 3), 1.0), INK) for i, x in enumerate((3, 6, 9, 12, 15))]
    icons["ImageAlignShapeCm"] = (18, 18, outlined(rect_path(1.5, 10, 16.5, 15), LIGHT, 1.0) + cm_ticks)
    mm_ticks = [(segment(2.5 + i * 1.3, 10, 2.5 + i * 1.3, 10 - (5 if i % 5 == 0 else 2.5), 0.7), INK) for i in range(11)]
    icons["ImageAlignShapeMm"] = (18, 18, outlined(rect_path(1.5, 10, 16.5, 15), LIGHT, 1.0) + mm_ticks)
    # The curve guide's buttons.
    icons["ImageCurveClose"] = (20, 20, [(path(bezier((4, 14), (1, 3), (19, 1), (16, 14)), 1.4), INK),
                                         (path([(16, 14), (10, 17.5), (4, 14)], 1.4, dashed=True, dash=1.6), INK)]
                                + anchor(4, 14, 1.8) + anchor(16, 14, 1.8))
    icons["ImageCurveRotate"] = (20, 20, [(turning_arrow(10, 10, 6.5, 1.7, 3.6), INK)])
    icons["ImageCurveUpdown"] = (20, 20, [(arrow(10, 10, 10, 2, 1.6, 3.6), INK), (arrow(10, 10, 10, 18, 1.6, 3.6), INK),
                                          (segment(3, 10, 17, 10, 1.0), MID)])
    icons["ImageCurveMirror"] = (20, 20, [(arrow(10, 10, 2, 10, 1.6, 3.6), INK), (arrow(10, 10, 18, 10, 1.6, 3.6), INK),
                                          (segment(10, 3, 10, 17, 1.0), MID)])
    return icons


def material_icons():
    icons = {}
    disc = [(ellipse(15, 15, 13.5, 13.5), WHITE), (ellipse_ring(15, 15, 13.5, 13.5, 1.2), MID)]
    icons["ImageMaterialRot"] = (30, 30, disc + [(turning_arrow(15, 15, 7.5, 2.2, 4.6), INK)])
    icons["ImageMaterialUp"] = (30, 30, disc + [(arrow(15, 22, 15, 7, 2.6, 5.5), INK)])
    icons["ImageMaterialDown"] = (30, 30, disc + [(arrow(15, 8, 15, 23, 2.6, 5.5), INK)])
    icons["ImageMaterialDelete"] = (30, 30, disc + [(segment(9.5, 9.5, 20.5, 20.5, 2.8), INK),
                                                    (segment(20.5, 9.5, 9.5, 20.5, 2.8), INK)])
    icons["ImageMaterialProp"] = (30, 30, disc + [(gear(15, 15, 9, 6.8, 8, 2.8), INK)])
    # Gears of the brush palette and the layer panel.
    icons["ImageGear10"] = (10, 10, [(gear(5, 5, 4.9, 3.6, 6, 1.5), INK)])
    icons["ImageGear12"] = (12, 12, [(gear(6, 6, 5.9, 4.3, 8, 1.8), INK)])
    icons["ImageGear18"] = (18, 18, [(gear(9, 9, 8.5, 6.4, 8, 2.6), INK)])
    return icons


def draw_tool_icons():
    folder = os.path.join(ROOT, "tools")
    os.makedirs(folder, exist_ok=True)
    for group in (tool_icons(), snap_icons(), material_icons()):
        for name, (w, h, layers) in group.items():
            write_png(os.path.join(folder, name + ".png"), w, h, render_icon(w, h, layers))


# --- the undo panel's button pictures ------------------------------------------------------------
# Icon encoding, as the tool icons: a hooked arrow turning back (undo), the same turning forward
# (redo), and the menu button's small triangle pointing down.

def undo_icons():
    icons = {}
    back = ellipse_points(9, 9.5, 4.5, 4.5, 20, -0.5 * math.pi, 0.5 * math.pi)
    icons["ImageUndo"] = (16, 16, [(path(back + [(4.5, 14)], 1.6), INK),
                                   (path([(9, 5), (4.5, 5)], 1.6), INK),
                                   (arrow_head(1.5, 5, -1, 0, 3.4), INK)])
    forth = [(16 - x, y) for x, y in back]
    icons["ImageRedo"] = (16, 16, [(path(forth + [(11.5, 14)], 1.6), INK),
                                   (path([(7, 5), (11.5, 5)], 1.6), INK),
                                   (arrow_head(14.5, 5, 1, 0, 3.4), INK)])
    icons["ImageUndoMenu"] = (16, 16, [(polygon([(4, 6), (12, 6), (8, 11)]), INK)])
    return icons


def draw_undo_icons():
    folder = os.path.join(ROOT, "undo")
    os.makedirs(folder, exist_ok=True)
    for name, (w, h, layers) in undo_icons().items():
        write_png(os.path.join(folder, name + ".png"), w, h, render_icon(w, h, layers))


# --- the navigator's tool bar pictures -----------------------------------------------------------
# Icon encoding, as the tool icons: magnifiers with plus, minus and a one (zoom in, out, to 100 %),
# arrows turning left and right, a mirror (two halves facing each other), and a frame with a
# corner arrow for the view's reset.

def navi_icons():
    def lens(extra):
        return [(ellipse(6.5, 6.5, 4.6, 4.6), WHITE), (ellipse_ring(6.5, 6.5, 4.6, 4.6, 1.5), INK),
                (segment(9.8, 9.8, 14.2, 14.2, 2.6), INK)] + [(shape, INK) for shape in extra]
    icons = {}
    icons["ImageNaviZoomIn"] = (16, 16, lens([segment(4.3, 6.5, 8.7, 6.5, 1.4), segment(6.5, 4.3, 6.5, 8.7, 1.4)]))
    icons["ImageNaviZoomOut"] = (16, 16, lens([segment(4.3, 6.5, 8.7, 6.5, 1.4)]))
    icons["ImageNaviZoomDefault"] = (16, 16, lens([segment(6.8, 4.0, 6.8, 9.0, 1.4), segment(5.2, 5.2, 6.8, 4.0, 1.2)]))
    icons["ImageNaviLeft"] = (16, 16, [(turning_arrow(8, 8.5, 5, 1.6, 3.2, start=-0.1 * math.pi,
                                                      sweep=-1.35 * math.pi), INK)])
    icons["ImageNaviRight"] = (16, 16, [(turning_arrow(8, 8.5, 5, 1.6, 3.2, start=1.1 * math.pi,
                                                       sweep=1.35 * math.pi), INK)])
    icons["ImageNaviFlip"] = (16, 16, [(polygon([(7, 3), (7, 13), (1.5, 13)]), INK),
                                       (polygon([(9, 3), (9, 13), (14.5, 13)]), LIGHT),
                                       (path([(9, 3), (9, 13), (14.5, 13), (9, 3)], 1.1), INK),
                                       (segment(8, 1, 8, 15, 0.8), INK)])
    icons["ImageNaviDefault"] = (16, 16, [(path(rect_path(2.5, 2.5, 13.5, 13.5), 1.4, closed=True), INK),
                                          (arrow(11, 11, 5.5, 5.5, 1.5, 3.2), INK)])
    return icons


def draw_navi_icons():
    folder = os.path.join(ROOT, "navi")
    os.makedirs(folder, exist_ok=True)
    for name, (w, h, layers) in navi_icons().items():
        write_png(os.path.join(folder, name + ".png"), w, h, render_icon(w, h, layers))


# --- the layer panel's pictures ------------------------------------------------------------------
# The hidden pictures of the layer panel: the link pins (copied as they are), the kind icons, the
# draft and lock marks (pure blue stands for nothing), the clip mark (multiplied onto the list),
# the two folder icons (icon encoding, as the tool icons) and the glyphs of the add and remove
# buttons (icon encoding). Coordinates are in pixels.

KEY = (0, 0, 255)
PAPER = (255, 255, 255)
DARK = (48, 48, 48)


def render_colour(width, height, background, layers, ss=4):
    """Opaque pictures: (shape, (r, g, b)) layers painted in order over the background (a colour may
    also be a function of (x, y)). With the key colour as background a pixel is key or picture,
    never a mix of the two, so that the key stays exact where nothing is drawn."""
    keyed = background == KEY
    rows = []
    n = ss * ss
    for py in range(height):
        row = []
        for px_ in range(width):
            acc = [0, 0, 0]
            hits = 0
            for sy in range(ss):
                for sx in range(ss):
                    x = px_ + (sx + 0.5) / ss
                    y = py + (sy + 0.5) / ss
                    colour = None
                    for shape, c in layers:
                        if shape(x, y):
                            colour = c(x, y) if callable(c) else c
                    if colour is None and keyed:
                        continue
                    hits += 1
                    for k in range(3):
                        acc[k] += (colour or background)[k]
            if keyed and hits * 2 < n:
                row.append(KEY + (255,))
            else:
                row.append(tuple(int(round(v / hits)) for v in acc) + (255,))
        rows.append(row)
    return rows


def pin(ink, head):
    """A push pin standing in the middle of the 16 x 40 link column."""
    return [(segment(8, 21, 8, 27.5, 1.3), ink), (polygon([(4.5, 19), (11.5, 19), (10, 21.5), (6, 21.5)]), ink),
            (rounded_box(5.5, 12.5, 10.5, 19.2, 1.2), head), (box(4, 12, 12, 13.6), ink)]


DIGIT_SEGMENTS = {
    "0": "abcdef", "1": "bc", "2": "abdeg", "3": "abcdg", "8": "abcdefg",
}


def digit(ch, x, y, w, h, lw):
    """A seven-segment digit in the box (x, y) .. (x + w, y + h)."""
    m = y + h / 2
    ends = {"a": (x, y, x + w, y), "b": (x + w, y, x + w, m), "c": (x + w, m, x + w, y + h),
            "d": (x, y + h, x + w, y + h), "e": (x, m, x, y + h), "f": (x, y, x, m), "g": (x, m, x + w, m)}
    if ch == "1":
        return [segment(x + w / 2, y, x + w / 2, y + h, lw), segment(x + w / 2, y, x + w / 2 - 1.5, y + 1.5, lw)]
    return [segment(*ends[s], lw) for s in DIGIT_SEGMENTS[ch]]


def sheet_with(parts):
    """A white card with the parts drawn on it in ink."""
    layers = outlined(rect_path(0.5, 2.5, 15.5, 13.5), WHITE, 1.0)
    layers += [(p, INK) for p in parts]
    return layers


def folder_shape(x0, y0, x1, y1, open_):
    tab = [(x0, y0 + 3), (x0 + 1, y0), (x0 + 9, y0), (x0 + 11, y0 + 3)]
    back = [(x0, y0 + 3), (x1, y0 + 3), (x1, y1), (x0, y1)]
    layers = outlined(tab, MID, 1.2) + outlined(back, MID, 1.2)
    if open_:
        flap = [(x0 + 4, y0 + 9), (x1 + 3, y0 + 9), (x1 - 1, y1), (x0, y1)]
        layers += outlined(flap, LIGHT, 1.2)
    else:
        layers += [(segment(x0 + 0.6, y0 + 7, x1 - 0.6, y0 + 7, 1.0), INK)]
    return layers


def layer_pictures():
    keyed = {}
    keyed["ImageDraft"] = (12, 12, [(rounded_box(1, 1, 11, 11, 2), (226, 140, 36)),
                                    (path([(3, 8.5), (5, 6.5), (7, 8.5), (9, 4)], 1.3, dashed=True, dash=1.4), PAPER)])
    keyed["ImageLock"] = (9, 14, [(ring(4.5, 5.2, 2.7, 1.3), DARK), (box(1.8, 5, 2.6, 7), DARK), (box(6.4, 5, 7.2, 7), DARK),
                                  (box(0.5, 6.5, 8.5, 13.5), DARK), (box(1.5, 7.5, 7.5, 12.5), (232, 188, 64)),
                                  (box(4, 8.8, 5, 11.2), DARK)])
    frame = [(box(0.5, 0.5, 10.5, 10.5), DARK)]
    keyed["ImageLayerColor"] = (11, 11, frame + [(box(1.5, 1.5, 4, 9.5), (220, 40, 40)), (box(4, 1.5, 7, 9.5), (40, 170, 40)),
                                                 (box(7, 1.5, 9.5, 9.5), (40, 70, 220))])
    keyed["ImageLayerGray"] = (11, 11, frame + [(box(1.5 + k * 2, 1.5, 3.5 + k * 2, 9.5), (255 - k * 60,) * 3) for k in range(4)])
    keyed["ImageLayerMono"] = (11, 11, frame + [(box(1.5, 1.5, 9.5, 9.5), PAPER),
                                                (polygon([(9.5, 1.5), (9.5, 9.5), (1.5, 9.5)]), DARK)])
    keyed["ImageLayerVector"] = (11, 11, [(path(bezier((1.5, 9.5), (2, 2), (8, 9), (9.5, 1.5)), 1.2), DARK),
                                          (box(0.5, 8, 3, 10.5), (40, 70, 220)), (box(8, 0.5, 10.5, 3), (40, 70, 220))])
    keyed["ImageLayerText"] = (11, 11, [(segment(1.5, 1.8, 9.5, 1.8, 1.8), DARK), (segment(5.5, 1.8, 5.5, 10, 1.8), DARK)])
    # The mask marks sit over the kind icon's corner.
    keyed["ImageLayerMask"] = (11, 11, [(circle(7.5, 7.5, 3.4), DARK), (circle(7.5, 7.5, 2.2), PAPER)])
    keyed["ImageLayerMaskInv"] = (11, 11, [(circle(7.5, 7.5, 3.4), PAPER), (circle(7.5, 7.5, 2.2), DARK)])

    plain = {}
    plain["ImagePin"] = (16, 40, PAPER, pin(DARK, (208, 56, 48)))
    plain["ImagePin2"] = (16, 40, PAPER, pin((214, 214, 214), (226, 226, 226)))
    plain["ImageClip"] = (9, 10, PAPER, [(segment(4.5, 0, 4.5, 6, 1.4), DARK), (arrow_head(4.5, 9.6, 0, 1, 3.6), DARK)])

    icons = {}
    icons["ImageFolderOpen"] = (41, 41, folder_shape(7.5, 9.5, 33.5, 31.5, True))
    icons["ImageFolderClose"] = (41, 41, folder_shape(7.5, 9.5, 33.5, 31.5, False))
    icons["ImageLayerAdd1"] = (16, 16, sheet_with(digit("1", 8, 4.5, 3, 7, 1.4)))
    icons["ImageLayerAdd8"] = (16, 16, sheet_with(digit("8", 5.5, 4.5, 5, 7, 1.3)))
    icons["ImageLayerAdd32"] = (16, 16, sheet_with(digit("3", 2.8, 4.5, 4, 7, 1.2) + digit("2", 9.2, 4.5, 4, 7, 1.2)))
    icons["ImageLayerAddVector"] = (16, 16, sheet_with([path(bezier((2.5, 11.5), (4, 3), (11, 12.5), (13.5, 4.5)), 1.3)]))
    icons["ImageLayerAddCustom"] = (16, 16, sheet_with([segment(3, 5.5, 13, 5.5, 1.2), segment(3, 8, 13, 8, 1.2),
                                                       segment(3, 10.5, 9, 10.5, 1.2)]))
    small_folder = outlined([(1, 4), (1.8, 2.5), (6, 2.5), (7, 4)], MID, 1.0) + outlined(rect_path(1, 4, 15, 13.5), MID, 1.0)
    icons["ImageLayerAddFolder"] = (16, 16, small_folder + [(segment(1.5, 6.5, 14.5, 6.5, 0.9), INK)])
    icons["ImageLayerRemove"] = (16, 16, outlined([(3.5, 4.5), (12.5, 4.5), (11.5, 15), (4.5, 15)], LIGHT, 1.1) +
                                 [(segment(2, 3.5, 14, 3.5, 1.4), INK), (box(6, 1, 10, 3), INK),
                                  (segment(6.5, 6.5, 6.8, 13, 0.9), INK), (segment(9.5, 6.5, 9.2, 13, 0.9), INK)])
    return keyed, plain, icons


def draw_layer_pictures():
    folder = os.path.join(ROOT, "layer")
    os.makedirs(folder, exist_ok=True)
    keyed, plain, icons = layer_pictures()
    for name, (w, h, layers) in keyed.items():
        write_png(os.path.join(folder, name + ".png"), w, h, render_colour(w, h, KEY, layers))
    for name, (w, h, background, layers) in plain.items():
        write_png(os.path.join(folder, name + ".png"), w, h, render_colour(w, h, background, layers))
    for name, (w, h, layers) in icons.items():
        write_png(os.path.join(folder, name + ".png"), w, h, render_icon(w, h, layers))


# --- the brush control panel's pictures ---------------------------------------------------------
# Opaque colour pictures on the panel's grey (the window shows them as they are): the size,
# minimum-width and opacity bars' icons (15 x 15) and the option check box, empty and ticked
# (22 x 15). Coordinates are in pixels; a layer's colour may be a function of (x, y).

PANEL = (128, 128, 128)


def brush_control_pictures():
    white, ink, light = (250, 250, 250), (32, 32, 32), (200, 200, 200)
    pictures = {}
    # Size: a disc with its diameter marked across it.
    pictures["ImageBrushSize"] = (15, 15, [(circle(7.5, 7.5, 6.5), white), (ring(7.5, 7.5, 6.5, 1.0), ink),
                                           (segment(2.5, 7.5, 12.5, 7.5, 1.2), ink),
                                           (arrow_head(1.6, 7.5, -1, 0, 2.6), ink),
                                           (arrow_head(13.4, 7.5, 1, 0, 2.6), ink)])
    # Minimum width: a stroke that narrows from full width to a thin end.
    pictures["ImageBrushRate"] = (15, 15, [(polygon([(1.5, 2), (13.5, 6.3), (13.5, 8.7), (1.5, 13)]), white),
                                           (path([(1.5, 2), (13.5, 6.3), (13.5, 8.7), (1.5, 13)], 1.0, closed=True), ink)])
    # Opacity: a square whose colour fades out over a checkerboard.
    checker = lambda x, y: (232, 232, 232) if (int(x // 3) + int(y // 3)) % 2 else (255, 255, 255)
    fade = lambda x, y: tuple(int(round(32 + (v - 32) * (x - 1.5) / 12)) for v in checker(x, y))
    pictures["ImageBrushTrans"] = (15, 15, [(box(1.5, 1.5, 13.5, 13.5), fade),
                                            (path(rect_path(1.5, 1.5, 13.5, 13.5), 1.0, closed=True), ink)])
    empty = [(box(4.5, 1.5, 17.5, 13.5), white), (path(rect_path(4.5, 1.5, 17.5, 13.5), 1.0, closed=True), ink)]
    pictures["ImageBrushUnchecked"] = (22, 15, empty)
    pictures["ImageBrushChecked"] = (22, 15, empty + [(box(6, 3, 16, 12), light),
                                                      (path([(7, 7.5), (10, 10.8), (15.5, 3.8)], 2.0), ink)])
    return pictures


def draw_brush_pictures():
    folder = os.path.join(ROOT, "brush")
    os.makedirs(folder, exist_ok=True)
    for name, (w, h, layers) in brush_control_pictures().items():
        write_png(os.path.join(folder, name + ".png"), w, h, render_colour(w, h, PANEL, layers))


if __name__ == "__main__":
    import sys
    wanted = sys.argv[1:] or ["icon", "cursors", "about", "tools", "undo", "layer", "brush", "navi"]
    if "icon" in wanted:
        draw_icon()
    if "cursors" in wanted:
        draw_cursors()
    if "about" in wanted:
        draw_about()
    if "tools" in wanted:
        draw_tool_icons()
    if "undo" in wanted:
        draw_undo_icons()
    if "layer" in wanted:
        draw_layer_pictures()
    if "navi" in wanted:
        draw_navi_icons()
    if "brush" in wanted:
        draw_brush_pictures()
