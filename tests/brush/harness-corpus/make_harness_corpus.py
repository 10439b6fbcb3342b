#!/usr/bin/env python3
"""Writes the stored samples of the stroke harnesses (fuzz/brush/ScriptStrokeFuzz.cpp and
BrushTipFuzz.cpp) into ScriptStroke/ and BrushTip/ beside this script, and those of the brush
export import (TvbImportFuzz.cpp) into TvbImport/ beside the damaged files copied from corpus/files.

A ScriptStroke sample is: depth (0 = 32 bits, 1 = 8, 2 = 1), erase, mask, the number of calls in
main and in last, the calls (function index, argument count, one byte per argument: an index into
the harness's value table or a small coordinate), then the brush size and the stroke's points.
A BrushTip sample is: extension index, brush kind index, 8-bit flag, 24 bytes of stroke settings,
then the picture file."""

import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

FUNCTIONS = [
    "bs_air", "bs_atan", "bs_base", "bs_bezier_begin", "bs_bezier_c",
    "bs_bezier_clear", "bs_bezier_l", "bs_bezier_m", "bs_bezier_move", "bs_bezier_move_center",
    "bs_bezier_mul", "bs_bezier_region", "bs_bezier_rotate", "bs_bezier_v", "bs_bezier_y",
    "bs_bg", "bs_canvas_angle", "bs_canvas_dpi", "bs_canvas_height", "bs_canvas_width",
    "bs_count", "bs_dir", "bs_distance", "bs_ellipse", "bs_fill",
    "bs_fore", "bs_forebg", "bs_grand", "bs_lang", "bs_ms",
    "bs_normal", "bs_opacity", "bs_opaque", "bs_param1", "bs_pixel_get",
    "bs_pixel_get_alpha", "bs_pixel_set", "bs_polygon", "bs_polygon_clear", "bs_polygon_move",
    "bs_polygon_move_center", "bs_polygon_mul", "bs_polygon_region", "bs_polygon_rotate", "bs_preview",
    "bs_rect", "bs_rotate", "bs_setmode", "bs_width", "bs_width_max",
    "bs_width_min",
]
VALUES = [
    "0", "1", "-1", "0.5", "x", "y", "p", "x+0.5", "y-0.5", "63", "64", "255",
    "256", "1e3", "-1e3", "1e6", "1e9", "-1e9", "1e300", "-1e300", "inf", "-inf", "nan", "2147483648",
    "-2147483649", "1e-9", "0x7fffffff", '"1"', "nil", "true", "{}", "bs_width()",
]


def value(v):
    """A byte for a value of the table, or for a small integer coordinate."""
    if isinstance(v, int) and str(v) in VALUES:
        v = str(v)
    if isinstance(v, str):
        return VALUES.index(v)
    b = v + len(VALUES) + 40
    assert len(VALUES) <= b < 256, v
    return b


def call(name, *args):
    return bytes([FUNCTIONS.index(name), len(args)] + [value(a) for a in args])


def script_sample(depth, main, last=(), erase=0, mask=0, size=20, points=((20, 20, 200), (40, 30, 255))):
    out = bytes([depth, erase, mask, len(main) - 1, len(last)])
    out += b"".join(main) + b"".join(last)
    out += bytes([size - 1, len(points) - 1])
    for x, y, p in points:
        out += bytes([(x + 32) * 2, (y + 32) * 2, p])
    return out


def write(folder, name, data):
    with open(os.path.join(HERE, folder, name), "wb") as f:
        f.write(data)


def script_samples():
    far = [call("bs_bezier_m", "x", "y"), call("bs_bezier_c", "1e9", "-1e9", "1e9", "1e9", "x", "y"),
           call("bs_bezier_l", "1e300", "y"), call("bs_fill", 0, 0, 0, 255)]
    write("ScriptStroke", "bezier-far-control-points", script_sample(0, far))
    infinite = [call("bs_polygon", "inf", "y"), call("bs_polygon", "x", "-inf"), call("bs_polygon", "nan", "nan"),
                call("bs_fill", 0, 0, 0, 255)]
    write("ScriptStroke", "polygon-infinite-and-nan", script_sample(1, infinite))
    pixels = [call("bs_pixel_set", "nan", "y", 0, 0, 0, 255), call("bs_pixel_set", "2147483648", "-2147483649", 0, 0, 0, 255),
              call("bs_pixel_get", "-1e9", "1e9"), call("bs_pixel_set", 63, 63, 255, 0, 0, 255),
              call("bs_pixel_set", 64, 0, 0, 0, 0, 255)]
    write("ScriptStroke", "pixels-at-the-edges", script_sample(0, pixels, erase=1, mask=1))
    shapes = [call("bs_setmode", 1), call("bs_ellipse", "x", "y", "1e9", "1e9", "1e6", 0, 0, 0, 255),
              call("bs_rect", "-1e9", "-1e9", "1e300", "1e300", 0, 0, 0, 255),
              call("bs_ellipse", "x", "y", "-1", "nan", 0, 0, 0, 0, 255)]
    write("ScriptStroke", "huge-shapes-in-coverage-mode", script_sample(1, shapes, size=64))
    moves = [call("bs_polygon", 0, 0), call("bs_polygon", 10, 0), call("bs_polygon", 10, 10),
             call("bs_polygon_mul", "1e300", "1e300"), call("bs_polygon_rotate", "inf"),
             call("bs_polygon_move", "nan", 3), call("bs_polygon_region"), call("bs_fill", 0, 0, 0, 255)]
    write("ScriptStroke", "polygon-scaled-past-doubles", script_sample(2, moves))
    last = [call("bs_bezier_begin", "x", "y"), call("bs_bezier_v", "1e9", "1e9", "x", "y"),
            call("bs_bezier_y", "-1e9", "1e9", "x", "y"), call("bs_fill", 0, 0, 0, 128)]
    write("ScriptStroke", "last-with-far-curves", script_sample(2, [call("bs_fill", 0, 0, 0, 255)], last=last,
                                                                points=((-30, -30, 10), (90, 90, 255), (30, 30, 0))))
    # Control points scaled to 1e27 around a curve whose ends lie on the layer: flattening it used
    # to make millions of points inside the one segment before its bound was looked at.
    far = [call("bs_bezier_begin", 0, 0), call("bs_bezier_c", "1e9", 0, "-1e9", 0, 0, 0),
           call("bs_bezier_mul", "1e9", "1e9"), call("bs_bezier_mul", "1e9", "1e9"), call("bs_fill", 0, 0, 0, 255)]
    write("ScriptStroke", "curve-scaled-far-past-the-layer", script_sample(0, far))
    args = [call("bs_fill", '"1"', "{}", "nil", "true"), call("bs_rect", "{}", "{}"), call("bs_air", "nan", "inf", "-inf"),
            call("bs_atan", "nan", "nan"), call("bs_distance", "{}"), call("bs_rotate", "inf", "inf", "inf")]
    write("ScriptStroke", "arguments-of-the-wrong-kinds", script_sample(0, args, mask=1))


def png(width, height, colour_type, depth, rows, chunks=()):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    ihdr = struct.pack(">IIBBBBB", width, height, depth, colour_type, 0, 0, 0)
    out = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr)
    for kind, data in chunks:
        out += chunk(kind, data)
    return out + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


def tip_sample(extension, kind, eight_bit, picture):
    settings = bytes([40, 0, 30, 0, 0, 0, 0, 0, 0, 0, 0, 1, 3, 40, 40, 200, 120, 80, 255, 60, 140, 128, 0, 0])
    return bytes([extension, kind, eight_bit]) + settings + picture


def tip_samples():
    # A deflate bomb: 1500 x 1500 grey zeros in under 3 KB, a tip larger than any dab.
    bomb = png(1500, 1500, 0, 8, b"\0" * (1501 * 1500))
    write("BrushTip", "png-deflate-bomb", tip_sample(0, 0, 0, bomb))
    # A one-pixel-wide, very tall tip: every mip level of it is one pixel wide.
    thin = png(1, 4000, 0, 8, b"\0\x80" * 4000)
    write("BrushTip", "png-one-pixel-wide", tip_sample(0, 2, 1, thin))
    # A tip of one fully transparent pixel drawn with the watercolour kinds.
    clear = png(1, 1, 6, 8, b"\0\0\0\0\0")
    write("BrushTip", "png-transparent-pixel", tip_sample(0, 1, 0, clear))
    write("BrushTip", "png-transparent-pixel-scatter", tip_sample(0, 3, 1, clear))
    # Rows cut short: the reader refuses the picture or keeps what it read.
    cut = png(64, 64, 2, 8, bytes(range(256)) * 48)[:-40]
    write("BrushTip", "png-rows-cut", tip_sample(0, 0, 0, cut))
    # A BMP whose header claims more rows than the file holds.
    bmp = b"BM" + struct.pack("<IHHI", 0, 0, 0, 54) + struct.pack("<IiiHHIIiiII", 40, 300, 300, 1, 24, 0, 0, 0, 0, 0, 0)
    write("BrushTip", "bmp-rows-missing", tip_sample(2, 2, 0, bmp + b"\x40" * 900))


def pack_record(name, method, payload, raw=None):
    """One record of a "PAC " pack: its 132-byte header and the payload as stored."""
    raw = len(payload) if raw is None else raw
    header = b"PAC " + struct.pack("<IIII", len(payload) + 132, method, len(payload), raw) + bytes(48)
    return header + name.encode().ljust(64, b"\0") + payload


def tvb(chunks):
    return b"".join(pack_record(*c) for c in chunks)


def tvb_samples():
    version = ("_Version_", 0, struct.pack("<i", 1))
    mark = ("_BrushFormat_", 0, struct.pack("<i", 12345))
    image = ("_Property_", 0, b'<?xml version="1.0" encoding="UTF-8" ?>\n<Brush type="bitmap" name="t" R="10" file="tip.png" />')
    script = ("_Property_", 0, b'<?xml version="1.0" encoding="UTF-8" ?>\n<Brush type="program" name="s" R="10" file="s.lua" />')
    tip = png(2, 2, 0, 8, b"\0\x10\x20\0\x30\x40")
    write("TvbImport", "image-brush", tvb([version, image, ("_ImageFile_", 0, tip), mark]))
    # Chunks that claim more than a brush can use, each with a few bytes of a zlib stream: the
    # claim alone refuses the file, before anything is inflated.
    stream = b"\x78\xda" + bytes(30)
    write("TvbImport", "script-past-a-scripts-memory",
          tvb([version, script, ("_BrushScript_", 1, stream, (32 << 20) + 1), mark]))
    write("TvbImport", "description-of-900-MB", tvb([version, ("_Property_", 1, stream, 900 << 20), mark]))
    write("TvbImport", "version-mark-of-900-MB", tvb([("_Version_", 1, stream, 900 << 20), image, mark]))
    # A stream that inflates to more than its chunk claims.
    write("TvbImport", "picture-inflating-past-its-claim",
          tvb([version, image, ("_ImageFile_", 1, zlib.compress(bytes(5000), 9), 100), mark]))


if __name__ == "__main__":
    script_samples()
    tip_samples()
    tvb_samples()
