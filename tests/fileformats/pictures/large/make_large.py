#!/usr/bin/env python3
"""Makes the large picture samples of this folder: files of a few hundred kilobytes whose pixels
fill hundreds of megabytes, so that a reader holding the whole picture at once shows in the
memory it takes. Run from anywhere; the files are written beside this script."""

import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


# Column and row start and step of the seven passes of an interlaced file.
PASSES = [(0, 8, 0, 8), (4, 8, 0, 8), (0, 4, 4, 8), (2, 4, 0, 4), (0, 2, 2, 4), (1, 2, 0, 2), (0, 1, 1, 2)]


def flat_png(name, width, height, pixel, colour_type, interlaced):
    """A picture of one colour: every row is filter byte 0 and the pixel repeated."""
    out = zlib.compressobj(9)
    data = []
    passes = PASSES if interlaced else [(0, 1, 0, 1)]
    for x0, dx, y0, dy in passes:
        cols = (width - x0 + dx - 1) // dx if width > x0 else 0
        rows = (height - y0 + dy - 1) // dy if height > y0 else 0
        if cols == 0 or rows == 0:
            continue
        row = b"\0" + pixel * cols
        for _ in range(rows):
            data.append(out.compress(row))
    data.append(out.flush())
    header = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 1 if interlaced else 0)
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", header))
        f.write(chunk(b"IDAT", b"".join(data)))
        f.write(chunk(b"IEND", b""))


# 8192 x 8192 RGB interlaced of one colour: 192 MB of rows from about 200 KB.
flat_png("interlaced-flat-8192.png", 8192, 8192, bytes([0x33, 0x66, 0x99]), 2, True)
# 16384 x 16384 grey, not interlaced: a deflate bomb of 256 MB of rows from about 260 KB.
flat_png("flat-grey-16384.png", 16384, 16384, bytes([0x40]), 0, False)
