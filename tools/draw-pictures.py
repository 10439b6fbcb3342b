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


if __name__ == "__main__":
    import sys
    wanted = sys.argv[1:] or ["icon", "cursors", "about"]
    if "icon" in wanted:
        draw_icon()
    if "cursors" in wanted:
        draw_cursors()
    if "about" in wanted:
        draw_about()
