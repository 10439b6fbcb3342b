#!/usr/bin/env python3
"""Writes the damaged-sample corpus of the native readers into the folders beside this script.

Each file is one input in the layout of fuzz/native/NativeInputs.h. Its name says what the reader must
answer: "ok-" true, "bad-" false; in tvp/, "bad-" fails ValidateTvp but still unpacks, and
"unreadable-" fails every reader; in description/, "ok-" loads as a document and "bad-" is refused
with the document untouched. Run it again after changing a sample; the output is fixed.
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
    xml = xml.encode() if isinstance(xml, str) else xml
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


# ---- descriptions ------------------------------------------------------------------------------

def whole_tiles(depth, cols, rows, seed):
    """A tile stream of every tile of a cols x rows grid, zlib records."""
    records = [tile_record(c, r, 0, zlib.compress(patterned(TILE_BYTES[depth], seed + c + 7 * r)))
               for r in range(rows) for c in range(cols)]
    return tile_stream(records)


def doc_pack():
    return (zipped("thumb", bytes(range(256)) * 4 * 16) +   # 16 x 16 pixels
            stored("layer0img", whole_tiles(32, 2, 2, 1)) +
            stored("layer1img", whole_tiles(8, 2, 2, 2)) +
            stored("layer2img", whole_tiles(1, 2, 2, 3)) +
            stored("layer3img", whole_tiles(32, 1, 1, 4)) +
            stored("damaged", u32(3, 128) + u32(0, 0, 0, 99)) +
            zipped("rows8", u32(5) + patterned(256, 9)))


HEAD = '<?xml version="1.0" encoding="UTF-8" ?>\n'
STAMPS = ('<CreateTime time="1545000000" timeString="2018-12-16T22:40:00" timeHash="0"/>'
          '<UpdateTime time="1545000100" rev="3"/><Thumb width="16" height="16" bin="thumb"/>')


def layer(attrs, children=""):
    return "<Layer %s>%s</Layer>" % (attrs, children)


def description(root_attrs, body):
    return HEAD + "<Tovrin %s>%s</Tovrin>\n" % (root_attrs, body)


def descriptions():
    common = 'ofsx="0" ofsy="0" width="200" height="150" mode="normal" alpha="255" visible="true"'
    layers = (layer(common + ' id="1" parentId="5" binType="2" bin="layer0img" type="32bpp" '
                    'effect="wcEdge" wcEdgePx="4" wcEdgeAlpha="128"') +
              layer(common + ' id="2" parentId="5" binType="2" bin="layer1img" color="FF336699" '
                    'halftoneType="circle" halftoneLine="85" halftoneDensityType="step" type="8bpp"') +
              layer(common + ' id="3" binType="2" bin="layer2img" color="FF0000FF" type="1bpp"') +
              layer('width="90" height="40" id="4" binType="2" bin="layer3img" type="text" font="IPAGothic" '
                    'cs="12" unit="pt" align="right" tofsx="3" tofsy="4" taa="false" color="FF00AA00"',
                    '<Line text="a &lt; b"/><Line/>') +
              layer('width="200" height="150" id="5" folderOpen="false" type="folder" mode="through"') +
              layer('width="200" height="150" id="6" vectorCount="4" aa="on" type="vector"',
                    '<S type="comic" innerWidth="18"/><S type="text"><Line text="x"/></S>'))
    full = (STAMPS + '<Snaps><Snap name="p" type="para" rad="0.5"/><Snap type="vanish">' +
            '<point x="1" y="2"/>' * 6 + '</Snap></Snaps><Guides><Guide dir="1" pos="12.5"/></Guides>'
            '<ICCProfiles enabled="true" renderingIntent="absolute"><ICCProfile type="rgb" bin="none"/>'
            '</ICCProfiles><ComicGuide visible="true" outerWidth="25.7"/>'
            '<Layers active="2">' + layers + '</Layers>')
    root = 'width="200" height="150" dpi="350" checkerBG="false" bgColorR="10" bgColorG="20" bgColorB="30"'
    pack = doc_pack()
    garbage = ('ofsx="x" ofsy="1e9" width="99999" height="-4" mode="Screen" alpha="-9" visible="maybe" '
               'maskingType="?" group="" id="abc" parentId="7.5" color="nothex" halftoneType="dots" '
               'halftoneLine="many" halftoneDensityValue="" wcEdgePx="wide" effect="wcEdge" '
               'bin="layer0img" binType="2" type="32bpp"')
    samples = {
        "ok-complete": description(root, full),
        "ok-damaged-values": description(root, STAMPS + '<Layers active="zz">' + layer(garbage) +
                                         layer(garbage.replace('type="32bpp"', 'type="8bpp"')) +
                                         layer('width="1" height="1" type="text" cs="big" rotRad="x" '
                                               'edgePixel="y" edgeColor="zz" bold="TRUE"') +
                                         '</Layers>'),
        "ok-missing-and-damaged-chunks": description(root, '<Layers>' +
            layer(common + ' bin="nowhere" binType="2" type="32bpp"') +
            layer(common + ' bin="damaged" binType="2" type="8bpp"') +
            layer(common + ' bin="layer0img" binType="2" type="1bpp"') +
            layer(common + ' bin="rows8" binType="1" type="8bpp"') +
            layer(common + ' bin="thumb" binType="1" type="32bpp"') + '</Layers>'),
        "ok-odd-snaps": description(root, '<Snaps>' + '<Snap type="radial" x="1e300" y="-1e300"/>' * 12 +
                                    '<Snap type="curve">' + '<point x="1"/>' * 500 + '</Snap></Snaps>'
                                    '<Guides><Guide dir="q" pos="nan"/></Guides><Layers/>'),
        "ok-duplicate-and-looping-ids": description(root, '<Layers>' + "".join(
            layer('width="10" height="10" id="%d" parentId="%d" type="%s"' % (i % 2, (i + 1) % 2, kind))
            for i, kind in enumerate(["folder", "folder", "32bpp", "vector", "1bpp"])) + '</Layers>'),
        "ok-no-layers": description(root, STAMPS),
        "ok-foreign-root": HEAD + '<Other width="5"><Layers>' + layer(common + ' type="32bpp"') +
                           '</Layers></Other>',
        "ok-unknown-types": description(root, '<Layers>' + layer(common + ' type=""') +
                                        layer(common + ' type="64bpp"') + layer(common) + '</Layers>'),
        "bad-root-width-word": description('width="wide" height="150"', '<Layers/>'),
        "bad-rev-word": description(root, '<UpdateTime time="1" rev="three"/><Layers/>'),
        "bad-create-time-real": description(root, '<CreateTime time="1.5"/><Layers/>'),
        "bad-background-word": description(root.replace('bgColorG="20"', 'bgColorG="green"'), '<Layers/>'),
        "bad-cut-xml": description(root, full)[:400],
        "bad-deep-nesting": description(root, '<Layers>' + '<Layer>' * 400 + '</Layer>' * 400 + '</Layers>'),
        "bad-too-many-layers": description(root, '<Layers>' +
                                           layer('width="1" height="1" type="1bpp"') * 1030 + '</Layers>'),
    }
    for name, xml in samples.items():
        write("description", name + ".tvp", tvp(xml, pack))
    write("description", "bad-pack-one-byte-short.tvp", tvp(description(root, full), pack[:-1], p=len(pack)))
    # The parser reads a whole UTF-8 sequence from a lead byte, past the end of text cut inside one.
    for i, tail in enumerate([b"\xe5\x0b", b"\xf0", b"\xe5\x0b\0\xf0"]):
        xml = (HEAD + '<Tovrin width="4" height="4"><Layers a="').encode() + tail
        write("description", "bad-utf8-cut-at-end-%d.tvp" % i, tvp(xml, pack))


# ---- auto-save sets ----------------------------------------------------------------------------

def autosave_sets():
    """Sets as a run that did not close leaves them in "autosave/<id>/". The folder name says what
    recovery must do: "recovers-" is offered and opens a window when the user accepts, "skipped-"
    holds nothing that opens: it is not offered, one message says so and the set stays."""
    xml = (HEAD + '<Tovrin width="40" height="30" dpi="350"><Layers active="0">'
           '<Layer type="32bpp" width="40" height="30" binType="2" bin="layer0img" /></Layers>'
           '</Tovrin>\n')
    pack = zipped("thumb", bytes(64)) + stored("layer0img", whole_tiles(32, 1, 1, 5))
    good = tvp(xml, pack)
    info = HEAD + '<Tovrin path="/home/u/page.tvp" />\n'
    sets = {
        "recovers-container": {"auto_save.tvp": good, "auto_save_path.xml": info},
        "recovers-broken-info": {"auto_save.tvp": good, "auto_save_path.xml": "<Tovrin path=\"/x"},
        "recovers-info-without-path": {"auto_save.tvp": good, "auto_save_path.xml": HEAD + "<Tovrin />"},
        "recovers-from-description": {"auto_save.tvr": xml, "auto_save.tvrbin": pack,
                                      "auto_save_path.xml": info},
        "skipped-truncated-container": {"auto_save.tvp": good[:len(good) // 2],
                                        "auto_save_path.xml": info},
        "skipped-missing-pack": {"auto_save.tvr": xml, "auto_save_path.xml": info},
        "skipped-broken-info-and-description": {"auto_save.tvr": xml[:60], "auto_save.tvrbin": pack,
                                                "auto_save_path.xml": "\xff\xfe<"},
        "skipped-nothing-to-open": {"auto_save_path.xml": info},
        # One byte past the 64 KiB an info file may have: not read, the document comes back
        # untitled.
        "recovers-oversized-info": {"auto_save.tvp": good,
                                    "auto_save_path.xml": info + " " * (65537 - len(info))},
        "recovers-without-info": {"auto_save.tvp": good},
    }
    for name, files in sets.items():
        for file, data in files.items():
            write(os.path.join("autosave_set", name), file,
                  data.encode("latin-1") if isinstance(data, str) and data.startswith("\xff") else
                  data.encode() if isinstance(data, str) else data)


if __name__ == "__main__":
    for folder in ("pack", "tiles", "rows", "tvp", "description", "autosave_set"):
        shutil.rmtree(os.path.join(OUT, folder), ignore_errors=True)
    packs()
    tiles()
    rows()
    tvps()
    descriptions()
    autosave_sets()
