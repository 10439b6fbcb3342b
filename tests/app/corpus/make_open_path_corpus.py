#!/usr/bin/env python3
"""Writes the stored samples of the open path harness (fuzz/app/OpenPathFuzz.cpp) into OpenPath/
beside this script, and the same into DropImport/ for the drop import harness (DropImportFuzz.cpp): damaged files of every kind the program opens, taken from the readers' own
damaged samples, plus compression bombs and damaged description/pack pairs made here.

A sample is one byte that picks the extension (0 .tvp, 1 .psd, 2 .png, 3 .jpg, 4 .bmp, 5 .tif,
6 .tvr, 7 .gif, 8 .jpeg, 9 .tiff), then the file; for .tvr the file is a little-endian 16-bit
length, the description of that length and the pixel pack."""

import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
TESTS = os.path.dirname(os.path.dirname(HERE))
EXTENSIONS = [".tvp", ".psd", ".png", ".jpg", ".bmp", ".tif", ".tvr", ".gif", ".jpeg", ".tiff"]

# Damaged samples of the readers that reach them through the open path as well.
TAKEN = [
    ("fileformats/native/corpus/tvp", "bad-chunk-cut.tvp"),
    ("fileformats/native/corpus/tvp", "bad-missing-chunk.tvp"),
    ("fileformats/native/corpus/tvp", "unreadable-sizes-wrap.tvp"),
    ("fileformats/native/corpus/description", "bad-too-many-layers.tvp"),
    ("fileformats/native/corpus/description", "bad-deep-nesting.tvp"),
    ("fileformats/psd/corpus", "layer-count-2000.psd"),
    ("fileformats/psd/corpus", "rectangle-huge.psd"),
    ("fileformats/psd/corpus", "channel-count-huge.psd"),
    ("fileformats/psd/corpus", "height-huge.psd"),
    ("fileformats/pictures/corpus/jpeg", "progressive-huge.jpg"),
    ("fileformats/pictures/corpus/jpeg", "baseline-huge.jpg"),
    ("fileformats/pictures/corpus/tiff", "entries-65535.tif"),
    ("fileformats/pictures/corpus/tiff", "width-huge.tif"),
    ("fileformats/pictures/corpus/png", "million-square.png"),
    ("fileformats/pictures/corpus/bmp", "width-huge.bmp"),
]


def write(name, extension, data):
    # The drop import harness (fuzz/app/DropImportFuzz.cpp) reads the same inputs.
    with open(os.path.join(HERE, "DropImport", name), "wb") as f:
        f.write(bytes([EXTENSIONS.index(extension)]) + data)
    with open(os.path.join(HERE, "OpenPath", name), "wb") as f:
        f.write(bytes([EXTENSIONS.index(extension)]) + data)


def png(width, height, colour_type, depth, rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    ihdr = struct.pack(">IIBBBBB", width, height, depth, colour_type, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(rows, 9)) +
            chunk(b"IEND", b""))


def tvr(xml, pack):
    raw = xml.encode()
    return struct.pack("<H", len(raw)) + raw + pack


def main():
    for folder, name in TAKEN:
        with open(os.path.join(TESTS, folder, name), "rb") as f:
            data = f.read()
        extension = os.path.splitext(name)[1]
        write(name, extension, data)
    # A real deflate bomb: 8000 x 8000 grey zeros in about 60 KB opens as the document it says.
    write("png-deflate-bomb-8000.png", ".png", png(8000, 8000, 0, 8, b"\0" * (8001 * 8000)))
    # The same rows claimed by a wider picture: the rows run out.
    write("png-bomb-rows-short.png", ".png", png(20000, 20000, 0, 8, b"\0" * (20001 * 500)))
    # A picture kind no reader takes, and a named one with nothing behind the name.
    write("gif-unknown.gif", ".gif", b"GIF89a" + b"\0" * 64)
    write("jpeg-empty.jpeg", ".jpeg", b"")
    write("tiff-header-only.tiff", ".tiff", b"II*\0\x08\0\0\0")
    # Description and pack pairs: a layer whose pixels lie past the pack, one whose size is absurd,
    # and a description that is not XML.
    write("tvr-pack-offset-past-end.tvr", ".tvr",
          tvr('<?xml version="1.0"?><MangaDocument width="64" height="64" dpi="600">'
              '<Layer name="a" type="8" offset="999999" size="4096"/></MangaDocument>', b"\0" * 32))
    write("tvr-size-huge.tvr", ".tvr",
          tvr('<?xml version="1.0"?><MangaDocument width="2000000000" height="2000000000" dpi="600"/>', b""))
    write("tvr-not-xml.tvr", ".tvr", tvr("\x00\x01 not a description", b"\xff" * 16))


if __name__ == "__main__":
    main()
