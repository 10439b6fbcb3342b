#!/usr/bin/env python3
"""Writes the samples of the pattern cache harness (fuzz/panels/PatternCacheFuzz.cpp) into
PatternCache/ beside this script. A sample is one byte (0 the thumbnail cache, 1 the loop cache,
2 both) and then the cache file's bytes."""

import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def png(width, height, colour_type, raw, cut=None, depth=8):
    data = zlib.compress(raw, 9)
    if cut is not None:
        data = data[:cut]
    out = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, colour_type, 0, 0, 0))
    out += chunk(b"IDAT", data)
    return out if cut is not None else out + chunk(b"IEND", b"")


def grey(width, height, value=0):
    return b"".join(b"\0" + bytes([value]) * width for _ in range(height))


def write(name, which, data):
    with open(os.path.join(HERE, "PatternCache", name), "wb") as f:
        f.write(bytes([which]) + data)


if __name__ == "__main__":
    # A blank picture claiming 30000 x 30000, its rows cut short: refused by its header alone.
    write("claims-30000-square", 2, png(30000, 30000, 0, bytes(30001 * 64), cut=1500))
    write("thumbnail-at-its-size", 0, png(50, 50, 0, grey(50, 50, 200)))
    write("loop-at-its-size", 1, png(256, 128, 0, grey(256, 128, 90)))
    write("one-pixel-short", 2, png(49, 50, 0, grey(49, 50)))
    # The right size, with rows that run out.
    write("rows-cut", 0, png(50, 50, 0, grey(50, 50, 30), cut=20))
    # The right size, with far more data than the rows need.
    write("rows-run-over", 1, png(256, 128, 0, grey(256, 4000, 7)))
    write("empty", 2, b"")
    write("not-a-picture", 2, b"\x89PNG\r\n\x1a\n junk")
