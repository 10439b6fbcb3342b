#!/usr/bin/env python3
"""Writes the damaged samples of the object element readers into the folders beside this script.

VectorFile/ holds whole vector layer files; ObjectElements/ holds inputs in the layout of
fuzz/objects/ObjectElementsFuzz.cpp (a 32-bit little-endian XML length, the XML, then a pack).
The tests replay both through the fuzz harnesses; the same files seed the fuzzers. Run it again
after changing a sample; the output is fixed.
"""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def u32(*values):
    return b"".join(struct.pack("<I", v) for v in values)


def write(folder, name, data):
    os.makedirs(os.path.join(HERE, folder), exist_ok=True)
    if isinstance(data, str):
        data = data.encode("utf-8")
    with open(os.path.join(HERE, folder, name), "wb") as f:
        f.write(data)


def record(name, method, stored, raw, payload):
    return (b"PAC " + u32(stored + 132, method, stored, raw) + bytes(48) +
            name.encode().ljust(64, b"\0")[:64] + payload)


def zipped(name, data):
    z = zlib.compress(data)
    return record(name, 1, len(z), len(data), z)


def rows32(width, rows):
    """A row stream of a 32-bit picture: (index, pixel value) per stored row."""
    line = 4 * ((width + 63) // 64 * 64)
    out = b""
    for y, value in rows:
        out += u32(y) + struct.pack("<I", value) * (line // 4)
    return out


DECL = '<?xml version="1.0" encoding="UTF-8" ?>\n'


def vector_files():
    s_many = "".join('<S name="n%d" p="%d,1,1" />' % (i, i) for i in range(1030))
    samples = {
        "empty": b"",
        "binary": bytes(range(256)) * 4,
        "other-root": DECL + '<Tovrin w="10" h="10"><S type="rect" x="1" y="1" w="5" h="5"/></Tovrin>',
        "cut-in-element": DECL + '<VL w="100" h="100">\n    <S type="rect" x="1" y="2" w="3',
        "deep-nesting": DECL + "<VL>" + "<a>" * 20000 + "</a>" * 20000 + "</VL>",
        "letters-everywhere": DECL + '<VL w="x" h="y"><S c="ZZZZZZ" aa="maybe" alpha="half" visible="no" '
        'rot="turned" type="rect" x="left" y="1e999" w="-" h="nan" round="yes" roundRate="q"/>'
        '<S type="frect" r="wide" x="1" y="1" w="-50" h="-20"/>'
        '<S r="thick" m="?" a="a" p="a,b,,c,,,"/></VL>',
        "too-many-objects": DECL + '<VL w="100" h="100">' + s_many + "</VL>",
        "odd-point-lists": DECL + '<VL><S type="poly" p=",,,1,2,3"/><S type="line" r="2" p="1, 2 ,3"/>'
        '<S p="1e308,1e308,1e308,-1e308"/><S type="frame" r="3" p="' + ",".join(["7"] * 5001) + '"/></VL>',
        "scene-faces": DECL + '<VL><S type="3d" x="0" y="0" w="640" h="480" culling="true">'
        '<ObjectCount camera="x" box="2147483647" plane="-1"/><Camera ax="a" distance="1e400"/>'
        '<Objects><Object type="obj" x="1" y="2" z="3"><Vertices><Vertex x="0" y="0" z="0"/>'
        '<Vertex x="1" y="q" z="1"/></Vertices><Mesh><Face num="3" idx0="0" idx1="1" idx2="2"/>'
        '<Face num="4" idx0="-1" idx1="0" idx2="1" idx3="0"/><Face num="5" idx0="0" idx1="0" idx2="0"/>'
        '<Face num="3" idx0="0" idx1="1" idx2="1"/></Mesh></Object>'
        '<Object type="camera" rz="1" defaultCamera="true" color="00FF00"/>'
        '<Object type="stairway" n="-5"/><Object type="plane_xz" stage="true" divlong="x"/>'
        '<Object type="teapot" px="1"/></Objects></S></VL>',
        "many-3d-objects": DECL + '<VL><S type="3d"><Objects>' + '<Object type="box" x="1" y="1" z="1"/>' * 1030 +
        "</Objects></S></VL>",
        "absurd-pictures": DECL + '<VL><S type="img" x="5" y="5" width="2147483647" height="-3" bpp="32" '
        'dpi="0" zoomx="0" zoomy="-1" repeatx="99999999"/>'
        '<S type="text" font="" cs="1e300" lm="-1e300" edgePixel="2147483647" ofsx="9e99" ofsy="q" bpp="7">'
        '<Line text="A&amp;B&lt;C"/><Line/></S></VL>',
        "comic-template": DECL + '<VL><S type="comic" name="page" innerWidth="18" innerHeight="x" open="TRUE" '
        'openOffset=""/></VL>',
        "bad-utf8-name": DECL.encode() + b'<VL><S type="rect" name="\xff\xfe\xc3" x="1" y="1" w="2" h="2"/></VL>',
        "bom-and-legacy-declaration": b"\xef\xbb\xbf" + b'<?xml version="1.0" encoding="Shift_JIS" ?>'
        b'<VL w="1" h="1"><S type="ellipse" name="\x82\xa0" x="1" y="1" w="2" h="2"/></VL>',
    }
    for name, data in samples.items():
        write("VectorFile", name, data)


def element_input(xml, pack=b""):
    xml = xml.encode("utf-8")
    return u32(len(xml)) + xml + pack


def object_elements():
    good = rows32(3, [(0, 0xFF112233), (1, 0x80FFFFFF)])
    samples = {
        "short": b"\x01\x00",
        "length-past-end": u32(1000) + b"<Layer><S/></Layer>",
        "picture-rows-outside": element_input(
            '<Layer><S type="img" width="3" height="2" bpp="32"/>'
            '<Material type="bitmap" width="3" height="2" x="1.5" y="2.5"/></Layer>',
            zipped("v0", rows32(3, [(0, 0xFF0000FF), (7, 0xFF00FF00)])) +
            zipped("m0", rows32(3, [(5, 0xFFFFFFFF)]))),
        "picture-row-cut": element_input(
            '<Layer><S type="img" width="3" height="2" bpp="8"/><S type="img" width="3" height="2" bpp="1"/>'
            '<Material type="bitmap" width="3" height="2"/></Layer>',
            zipped("v0", good[:70]) + zipped("v1", good) + zipped("m0", good[:3])),
        "empty-chunks": element_input(
            '<Layer><S type="img" width="40" height="30" bpp="32"/><S type="text" bpp="1" width="5" height="5">'
            '<Line text="x"/></S><Material type="bitmap" width="40" height="30"/></Layer>',
            zipped("v0", b"") + zipped("v1", b"") + zipped("m0", b"")),
        "huge-picture-sizes": element_input(
            '<Layer><S type="img" width="100000" height="4" bpp="32"/>'
            '<Material type="bitmap" width="2147483647" height="-7"/>'
            '<Material type="bitmap" width="2147483647" height="3"/></Layer>',
            zipped("v0", rows32(100000, [(0, 0xFF000000)])) + zipped("m0", rows32(64, [(1, 1)])) +
            zipped("m1", rows32(64, [(1, 1)]))),
        "polygon-num-huge": element_input(
            '<Layer><Material type="framePoly" num="2147483647" x0="1" y0="2" x5="9" y99999="3" x01="4" fw="q"/>'
            '<Material type="framePoly" num="-4" x0="1"/><Material type="frameRect" x1="n" red="300" fw="-2"/>'
            '<Material type="teapot"/></Layer>'),
        "damaged-pack": element_input(
            '<Layer><S type="img" width="3" height="2" bpp="32"/><Material type="bitmap" width="3" height="2"/>'
            '</Layer>',
            b"PAC " + u32(0xFFFFFFFF, 1, 0xFFFFFF00, 7) + bytes(20)),
        "no-root": element_input("<!-- nothing -->", zipped("v0", good)),
        "many-materials": element_input(
            "<Layer>" + '<Material type="frameRect" x0="1" y0="1" x1="5" y1="5" fw="1"/>' * 1030 + "</Layer>"),
    }
    for name, data in samples.items():
        write("ObjectElements", name, data)


if __name__ == "__main__":
    vector_files()
    object_elements()
