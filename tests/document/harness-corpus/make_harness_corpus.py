#!/usr/bin/env python3
"""Writes the stored samples of the colour profile harness (fuzz/document/ProfileTransformFuzz.cpp)
into ProfileTransform/ beside this script. A sample is: the slot the profile goes in (0 monitor,
1 CMYK, 2 RGB), the rendering intent, the black point flag, the proof view flag, then the
profile's bytes."""

import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def s15(v):
    return struct.pack(">i", int(round(v * 65536)))


def xyz(x, y, z):
    return b"XYZ " + b"\0" * 4 + s15(x) + s15(y) + s15(z)


def curve(gamma):
    return b"curv" + b"\0" * 4 + struct.pack(">I", 1) + struct.pack(">H", int(gamma * 256)) + b"\0\0"


def desc(text):
    raw = text.encode() + b"\0"
    return b"desc" + b"\0" * 4 + struct.pack(">I", len(raw)) + raw + b"\0" * 12 + b"\0" * 67


def profile(space, tags, device_class=b"mntr", pcs=b"XYZ ", size=None, count=None):
    """An ICC profile of the given tags [(signature, data)]; size and count may lie."""
    table = b""
    body = b""
    offset = 128 + 4 + 12 * len(tags)
    for sig, data in tags:
        while (offset + len(body)) % 4:
            body += b"\0"
        table += sig + struct.pack(">II", offset + len(body), len(data))
        body += data
    total = 128 + 4 + len(table) + len(body)
    header = struct.pack(">I", size if size is not None else total) + b"none" + struct.pack(">I", 0x02100000)
    header += device_class + space + pcs + b"\0" * 12 + b"acsp" + b"\0" * 4 + b"\0" * 4 + b"\0" * 8 + b"\0" * 8
    header += struct.pack(">I", 0) + s15(0.9642) + s15(1.0) + s15(0.8249) + b"\0" * 4
    header = header.ljust(128, b"\0")
    return header + struct.pack(">I", count if count is not None else len(tags)) + table + body


def rgb_tags(gamma=2.2):
    return [(b"desc", desc("test rgb")), (b"wtpt", xyz(0.9642, 1.0, 0.8249)),
            (b"rXYZ", xyz(0.4361, 0.2225, 0.0139)), (b"gXYZ", xyz(0.3851, 0.7169, 0.0971)),
            (b"bXYZ", xyz(0.1431, 0.0606, 0.7141)), (b"rTRC", curve(gamma)), (b"gTRC", curve(gamma)),
            (b"bTRC", curve(gamma))]


def sample(slot, intent, black, proof, data):
    return bytes([slot, intent, black, proof]) + data


def write(name, data):
    with open(os.path.join(HERE, "ProfileTransform", name), "wb") as f:
        f.write(data)


good = profile(b"RGB ", rgb_tags())
write("rgb-as-monitor", sample(0, 0, 1, 1, good))
write("rgb-in-the-cmyk-slot", sample(1, 1, 0, 1, good))
write("grey-as-monitor", sample(0, 3, 1, 1, profile(b"GRAY", [(b"desc", desc("grey")), (b"wtpt", xyz(0.9642, 1.0, 0.8249)),
                                                              (b"kTRC", curve(1.8))])))
write("tag-count-huge", sample(2, 0, 1, 0, profile(b"RGB ", rgb_tags(), count=0x10000000)))
write("size-past-end", sample(0, 2, 0, 1, profile(b"RGB ", rgb_tags(), size=0x7FFFFFFF)))
write("cut-after-tag-table", sample(2, 1, 1, 1, good[:128 + 4 + 12 * 8 + 10]))
write("gamma-zero", sample(0, 0, 1, 1, profile(b"RGB ", rgb_tags(0.0))))
cmyk_without_luts = profile(b"CMYK", [(b"desc", desc("cmyk")), (b"wtpt", xyz(0.9642, 1.0, 0.8249))], device_class=b"prtr",
                            pcs=b"Lab ")
write("cmyk-without-tables", sample(1, 0, 1, 1, cmyk_without_luts))
write("empty", sample(1, 4, 1, 1, b""))
