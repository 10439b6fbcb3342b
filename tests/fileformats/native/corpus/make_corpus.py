#!/usr/bin/env python3
"""Writes the damaged-sample corpus of the native readers into the folders beside this script.

Each file is one input in the layout of fuzz/native/NativeInputs.h. Its name says what the reader must
answer: "ok-" true, "bad-" false; in tvp/, "bad-" fails ValidateTvp but still unpacks, and
"unreadable-" fails every reader. Run it again after changing a sample; the output is fixed.
"""
import os
import shutil
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = HERE


def u32(*values):
    return b"".join(struct.pack("<I", v) for v in values)


def write(folder, name, data):
    os.makedirs(os.path.join(OUT, folder), exist_ok=True)
    with open(os.path.join(OUT, folder, name), "wb") as f:
        f.write(data)


# ---- chunk pack -------------------------------------------------------------------------------

def record(name, method, stored, raw, payload, magic=b"PAC "):
    name = name.encode() if isinstance(name, str) else name
    return (magic + u32(stored + 132, method, stored, raw) + bytes(48) +
            name.ljust(64, b"\0")[:64] + payload)


def stored(name, data):
    return record(name, 0, len(data), len(data), data)


def zipped(name, data):
    z = zlib.compress(data)
    return record(name, 1, len(z), len(data), z)


def packs():
    raw = bytes((i * 7 + 3) % 251 for i in range(3000))
    z = zlib.compress(raw)
    corrupt = bytearray(z)
    corrupt[len(z) // 2] ^= 0x5A
    samples = {
        "ok-stored": stored("c", b"hello"),
        "ok-zlib": zipped("c", raw),
        "ok-after-others": stored("a", b"x") + zipped("b", raw) + zipped("c", raw[:100]),
        "ok-empty-chunk": stored("c", b""),
        "ok-first-of-two": stored("c", b"1") + stored("c", b"22"),
        "bad-empty-file": b"",
        "bad-header-cut": stored("c", b"hello")[:100],
        "bad-payload-past-end": record("c", 0, 100, 100, b"short"),
        "bad-wrong-magic": record("c", 0, 5, 5, b"hello", magic=b"PAK "),
        "bad-zlib-raw-larger": record("c", 1, len(z), len(raw) + 1, z),
        "bad-zlib-raw-smaller": record("c", 1, len(z), len(raw) - 1, z),
        "bad-zlib-stream-cut": record("c", 1, len(z) // 2, len(raw), z[: len(z) // 2]),
        "bad-zlib-corrupt": record("c", 1, len(z), len(raw), bytes(corrupt)),
        "bad-zlib-absurd-raw-size": record("c", 1, len(z), 0xFFFFFFFF, z),
        "bad-stored-sizes-differ": record("c", 0, 5, 6, b"hello"),
        "bad-unknown-method": record("c", 9, 5, 5, b"hello"),
        "bad-name-without-nul": record(b"c" * 64, 0, 5, 5, b"hello"),
        "bad-after-garbage": stored("a", b"x") + b"junkjunk" + stored("c", b"hello"),
        "bad-huge-stored-size-before": record("a", 0, 0xFFFFFF00, 0xFFFFFF00, b"x") +
        stored("c", b"hello"),
        "bad-zlib-no-stored-bytes": record("c", 1, 0, 10, b""),
    }
    for name, data in samples.items():
        write("pack", name + ".tvrbin", data)


# ---- tile and row streams ---------------------------------------------------------------------

TILE_BYTES = {32: 65536, 8: 16384, 1: 2048}
DEPTH_FLAG = {32: 0, 8: 1, 1: 2}


def image_input(depth, width, height, payload, pooled=False):
    flags = DEPTH_FLAG[depth] | (4 if pooled else 0)
    return bytes([flags]) + struct.pack("<HH", width, height) + payload


def pad4(b):
    return b + bytes(-len(b) % 4)


def tile_record(col, row, method, data):
    return pad4(u32(col, row, method, len(data)) + data)


def tile_stream(records, count=None, side=128):
    return u32(len(records) if count is None else count, side) + b"".join(records)


def snappy_run(byte, n):
    """A snappy raw block of n copies of one byte: a literal, then overlapping copies."""
    out = bytearray()
    v = n
    while v >= 0x80:
        out.append((v & 0x7F) | 0x80)
        v >>= 7
    out.append(v)
    out += bytes([0x00, byte])
    left = n - 1
    while left > 0:
        length = min(64, left)
        out += bytes([((length - 1) << 2) | 2, 1, 0])
        left -= length
    return bytes(out)


def patterned(n, seed):
    return bytes(((i * 31 + seed) * 2654435761 >> 13) & 0xFF for i in range(n))


def tiles():
    t32 = patterned(TILE_BYTES[32], 1)
    z32 = zlib.compress(t32)
    z8flat = zlib.compress(bytes([200]) * TILE_BYTES[8])
    half = zlib.compress(bytes(TILE_BYTES[8] // 2))
    corrupt = bytearray(z32)
    corrupt[len(z32) // 2] ^= 0x5A
    good = tile_stream([tile_record(0, 0, 0, z32), tile_record(2, 1, 0, z32)])
    samples = {
        "ok-empty": image_input(32, 300, 200, u32(0)),
        "ok-no-payload": image_input(8, 300, 200, b""),
        "ok-two-tiles-zlib": image_input(32, 300, 200, good),
        "ok-two-tiles-pooled": image_input(32, 300, 200, good, pooled=True),
        "ok-flat-tile-8": image_input(8, 300, 200, tile_stream([tile_record(1, 1, 0, z8flat)])),
        "ok-snappy-1bit": image_input(1, 300, 200,
                                      tile_stream([tile_record(2, 0, 1, snappy_run(0xFF, 2048))])),
        "ok-unknown-method": image_input(8, 300, 200, tile_stream([tile_record(0, 0, 5, b"x" * 13)])),
        "ok-repeated-tile-pooled": image_input(32, 300, 200, tile_stream(
            [tile_record(0, 0, 0, z32), tile_record(0, 0, 0, z32)]), pooled=True),
        "bad-count-cut": image_input(32, 300, 200, b"\x01\x00"),
        "bad-side-64": image_input(32, 300, 200, tile_stream([tile_record(0, 0, 0, z32)], side=64)),
        "bad-side-missing": image_input(32, 300, 200, u32(1)),
        "bad-count-beyond-tiles": image_input(32, 300, 200, tile_stream([], count=7)),
        "bad-count-beyond-bytes": image_input(32, 2000, 2000, tile_stream([], count=100)),
        "bad-record-cut": image_input(32, 300, 200, good[: len(good) - 40]),
        "bad-stored-past-end": image_input(8, 300, 200, u32(1, 128, 0, 0, 0, 0x7FFFFFFF) + z8flat),
        "bad-column-outside": image_input(8, 300, 200, tile_stream([tile_record(3, 0, 0, z8flat)])),
        "bad-row-outside": image_input(8, 300, 200,
                                       tile_stream([tile_record(0, 0xFFFFFFFF, 0, z8flat)])),
        "bad-zlib-half-tile": image_input(8, 300, 200, tile_stream([tile_record(0, 0, 0, half)])),
        "bad-zlib-corrupt": image_input(32, 300, 200,
                                        tile_stream([tile_record(0, 0, 0, bytes(corrupt))]),
                                        pooled=True),
        "bad-snappy-wrong-length": image_input(1, 300, 200, tile_stream(
            [tile_record(0, 0, 1, snappy_run(0xFF, 100))])),
        "bad-snappy-garbage": image_input(1, 300, 200,
                                          tile_stream([tile_record(0, 0, 1, b"\xff" * 40)])),
        "bad-zero-sized-image": image_input(8, 0, 0, tile_stream([tile_record(0, 0, 0, z8flat)])),
    }
    for name, data in samples.items():
        write("tiles", name + ".bin", data)


def rows():
    def row(y, n, seed=0):
        return u32(y) + patterned(n, seed + y)

    l32 = 4 * 320  # width 300 -> 320 pixels per row
    l1 = 320 // 8
    samples = {
        "ok-empty": image_input(32, 300, 200, b""),
        "ok-one-row-32": image_input(32, 300, 200, row(7, l32)),
        "ok-rows-1bit": image_input(1, 300, 200, row(0, l1) + row(199, l1)),
        "ok-rows-8bit-any-order": image_input(8, 300, 200, row(150, 320) + row(3, 320)),
        "bad-last-record-cut": image_input(8, 300, 200, row(0, 320) + row(1, 320)[:-1]),
        "bad-row-below": image_input(8, 300, 200, row(200, 320)),
        "bad-row-far": image_input(32, 300, 200, row(0xFFFFFFFF, l32)),
        "bad-index-cut": image_input(8, 300, 200, b"\x00\x00"),
        "bad-zero-sized-image": image_input(8, 0, 0, u32(0)),
    }
    for name, data in samples.items():
        write("rows", name + ".bin", data)


# ---- .tvp -------------------------------------------------------------------------------------

def tvp(xml, pack, reserved=0, x=None, p=None, magic=b"tvrpack\0"):
    xml = xml.encode()
    return (magic + u32(reserved, len(xml) if x is None else x, len(pack) if p is None else p) +
            xml + pack)


def tvps():
    xml = ('<?xml version="1.0" encoding="UTF-8" ?>\n<Tovrin width="10" height="10">'
           '<Layers active="0"><Layer type="32bpp" binType="2" bin="layer0img" /></Layers>'
           '</Tovrin>\n')
    pack = zipped("thumb", bytes(64)) + stored("layer0img", u32(0))
    good = tvp(xml, pack)
    samples = {
        "ok-valid": good,
        "ok-no-layers": tvp("<Tovrin><Thumb bin=\"thumb\" /></Tovrin>", pack),
        "bad-byte-appended": good + b"\0",
        "bad-byte-missing": good[:-1],
        "bad-missing-chunk": tvp(xml, zipped("thumb", bytes(64))),
        "bad-xml-unparsable": tvp("<Tovrin><Layers>", pack),
        "bad-chunk-cut": tvp(xml, pack[:-2]),
        "unreadable-reserved-1": tvp(xml, pack, reserved=1),
        "unreadable-wrong-magic": tvp(xml, pack, magic=b"tvrpack!"),
        "unreadable-sizes-wrap": b"tvrpack\0" + u32(0, 0xFFFFFFFF, 0x1C) + b" " * 27,
        "unreadable-xml-past-end": tvp("<Tovrin/>", b"", x=1000, p=0),
        "unreadable-header-cut": good[:19],
        "unreadable-empty": b"",
    }
    for name, data in samples.items():
        write("tvp", name + ".tvp", data)


if __name__ == "__main__":
    for folder in ("pack", "tiles", "rows", "tvp"):
        shutil.rmtree(os.path.join(OUT, folder), ignore_errors=True)
    packs()
    tiles()
    rows()
    tvps()
