#!/usr/bin/env python3
"""Writes the damaged (and a few sound) pictures another program could offer on the clipboard
into corpus/ForeignPicture/, which tests/imaging replays through the ForeignPicture harness:
BMP files whose sizes, offsets and channel masks lie, PNG files that claim more than they hold,
and packed bitmaps as the program's own would be, damaged the same ways."""

import os
import struct
import zlib

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "ForeignPicture")


def info_header(width, height, bits, compression=0, used=0, size=40, extra=b""):
    head = struct.pack("<IiiHHIIiiII", size, width, height, 1, bits, compression, 0, 0, 0, used, 0)
    return head + extra + b"\0" * max(0, size - 40 - len(extra))


def bmp(header, rest, off_bits=None):
    body = header + rest
    if off_bits is None:
        off_bits = 14 + len(header)
    return b"BM" + struct.pack("<IHHI", 14 + len(body), 0, 0, off_bits) + body


def pixels(count, value=0x80112233):
    return struct.pack("<I", value) * count


def masks(*values):
    return b"".join(struct.pack("<I", v) for v in values)


def png(width, height, data):
    def chunk(kind, payload):
        return struct.pack(">I", len(payload)) + kind + payload + struct.pack(">I", zlib.crc32(kind + payload))

    ihdr = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(data)) + chunk(b"IEND", b"")


STANDARD = (0xFF0000, 0xFF00, 0xFF, 0xFF000000)
samples = {
    "ok-v5-alpha.bmp": bmp(info_header(3, 2, 32, 3, size=124, extra=masks(*STANDARD)), pixels(6)),
    "ok-v4-top-down.bmp": bmp(info_header(3, -2, 32, 3, size=108, extra=masks(*STANDARD)), pixels(6)),
    "ok-rgb32-alpha.bmp": bmp(info_header(2, 2, 32), pixels(4)),
    "ok-rgb32-no-alpha.bmp": bmp(info_header(2, 2, 32), pixels(4, 0x00112233)),
    "ok-alpha-bitfields-after-header.bmp": bmp(info_header(2, 1, 32, 6), masks(*STANDARD) + pixels(2)),
    "rows-cut-short.bmp": bmp(info_header(100, 100, 32), pixels(3)),
    "largest-sides.bmp": bmp(info_header(0x7FFFFFFF, 0x7FFFFFFF, 32), pixels(4)),
    "side-past-limit.bmp": bmp(info_header(1 << 21, 1, 32), pixels(4)),
    "most-negative-height.bmp": bmp(info_header(1, -0x80000000, 32), pixels(4)),
    "masks-past-the-end.bmp": bmp(info_header(1, 1, 32, 3), b""),
    "alpha-masks-cut.bmp": bmp(info_header(1, 1, 32, 6), masks(0xFF0000, 0xFF00)),
    "v5-header-past-the-end.bmp": (b"BM" + struct.pack("<IHHI", 80, 0, 0, 14 + 124)
                                   + info_header(1, 1, 32, 3, size=124)[:66]),
    "v2-header-no-alpha-mask.bmp": bmp(info_header(2, 1, 32, 3, size=52, extra=masks(*STANDARD[:3])), pixels(2)),
    "masks-all-zero.bmp": bmp(info_header(2, 1, 32, 3, size=124, extra=masks(0, 0, 0, 0)), pixels(2)),
    "masks-scattered.bmp": bmp(info_header(2, 1, 32, 3, size=124,
                                           extra=masks(0x0F0F0F0F, 0xF0F0F0F0, 0x80000001, 0x7FFFFFFE)), pixels(2)),
    "masks-overlapping.bmp": bmp(info_header(2, 1, 32, 3, size=124, extra=masks(*([0xFFFFFFFF] * 4))), pixels(2)),
    "rows-offset-past-the-end.bmp": bmp(info_header(2, 1, 32), pixels(2), off_bits=0xFFFFFFFF),
    "rows-offset-inside-header.bmp": bmp(info_header(2, 1, 32), pixels(2), off_bits=3),
    "used-colours-huge.bmp": bmp(info_header(2, 1, 32, used=0xFFFFFFFF), pixels(2)),
    "header-size-huge.bmp": bmp(info_header(2, 1, 32, size=40)[:0] + struct.pack("<I", 0xFFFFFFF0)
                                + info_header(2, 1, 32)[4:], pixels(2)),
    "run-length-32.bmp": bmp(info_header(2, 1, 32, 2), pixels(2)),
    "indexed-table-too-big.bmp": bmp(info_header(2, 1, 8, used=1000), b"\0" * 8),
    "indexed-cut-in-table.bmp": bmp(info_header(2, 2, 8, used=256), b"\0" * 100),
    "png-claims-a-gigapixel.png": png(40000, 40000, b"\0" * 64),
    "png-cut-in-data.png": png(64, 64, b"\0" * 4000)[:80],
    "own-one-bit-claims-huge.dib": info_header(1 << 20, 1 << 20, 1, used=2) + b"\0" * 8 + b"\xff" * 16,
    "own-eight-bit-cut-rows.dib": info_header(300, 300, 8, used=256) + bytes(range(256)) * 4 + b"\x80" * 500,
    "own-thirty-two-cut-rows.dib": info_header(64, 64, 32) + pixels(100),
    "own-table-past-the-end.dib": info_header(4, 4, 8, used=200) + b"\0" * 30,
}

os.makedirs(HERE, exist_ok=True)
for name, data in samples.items():
    with open(os.path.join(HERE, name), "wb") as out:
        out.write(data)
print(f"{len(samples)} samples in {HERE}")
