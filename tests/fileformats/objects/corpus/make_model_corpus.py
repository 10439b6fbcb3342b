#!/usr/bin/env python3
"""Writes the damaged model-file samples (ObjModel/, MqoModel/) beside this script.

Truncated files, CR LF line ends, tabs, huge and negative indices, words without digits, noise,
empty files and counts that claim ten million vertices. The tests replay them through the fuzz
harnesses of fuzz/objects; the same files seed the fuzzers. The output is fixed.
"""
import os
import random

HERE = os.path.dirname(os.path.abspath(__file__))
OBJ = os.path.join(HERE, "ObjModel")
MQO = os.path.join(HERE, "MqoModel")

GOOD_OBJ = ("# cube corner\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvt 0 0\nvn 0 0 1\n"
            "f 1/1/1 2/1/1 3/1/1 4/1/1\nf 1 2 3\n")
OBJ_SAMPLES = {
    "good.obj": GOOD_OBJ,
    "truncated.obj": GOOD_OBJ[:len(GOOD_OBJ) - 9],
    "truncated_mid_number.obj": "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\nv 1.5e",
    "crlf.obj": GOOD_OBJ.replace("\n", "\r\n"),
    "tabs.obj": GOOD_OBJ.replace(" ", "\t"),
    "huge_index.obj": "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 4294967299\nf 1 2 99999999999999999999999999\nf 1 2 3\n",
    "negative_index.obj": "v 0 0 0\nv 1 0 0\nv 0 1 0\nf -1 -2 -3\nf 1 2 -2147483648\n",
    "word_without_digits.obj": "v 0 0 0\nv one 0 0\nv 0 1 0\nf 1 2 3\n",
    "corner_without_digits.obj": "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 x/y/z\n",
    "short_vertex.obj": "v 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n",
    "nan_inf.obj": "v nan 0 0\nv 1 inf 0\nv 0 1 0\nf 1 2 3\n",
    "empty.obj": "",
    "only_blanks.obj": "\n\n  \t \r\n",
    "no_faces.obj": "v 0 0 0\nv 1 0 0\n",
    "forward_reference.obj": "v 0 0 0\nf 1 2 3\nv 1 0 0\nv 0 1 0\nf 1 2 3\n",
    "nul_bytes.obj": "v 0 0 0\nv 1\x000 0\nv 0 1 0\nf 1 2 3\n",
}
GOOD_MQO = ("Metasequoia Document\nFormat Text Ver 1.0\n\nScene {\n\tpos 0 0 1500\n}\nObject \"a\" {\n\tvertex 4 {\n"
            "\t\t0 0 0\n\t\t1 0 0\n\t\t1 1 0\n\t\t0 1 0\n\t}\n\tface 2 {\n\t\t3 V(0 1 2) M(0)\n"
            "\t\t4 V(0 1 2 3) UV(0 0 1 0 1 1 0 1)\n\t}\n}\n"
            "Object \"b\" {\n\tvertex 3 {\n\t\t0 0 1\n\t\t1 0 1\n\t\t0 1 1\n\t}\n\tface 1 {\n\t\t3 V(0 1 2)\n\t}\n}\nEof\n")
MQO_SAMPLES = {
    "good.mqo": GOOD_MQO,
    "truncated.mqo": GOOD_MQO[:200],
    "crlf.mqo": GOOD_MQO.replace("\n", "\r\n"),
    "tabs_inside.mqo": GOOD_MQO.replace("V(0 1 2)", "V(0\t1\t2)"),
    "huge_index.mqo": GOOD_MQO.replace("3 V(0 1 2) M(0)", "3 V(0 1 99999999999999999999999) M(0)"),
    "index_past_object.mqo": GOOD_MQO.replace("3 V(0 1 2)\n\t}\n}\nEof", "3 V(0 1 3)\n\t}\n}\nEof"),
    # An index near the end of the 64-bit range in the second object, whose faces add a base.
    "index_near_int64_end.mqo": GOOD_MQO.replace("3 V(0 1 2)\n\t}\n}\nEof",
                                                 "3 V(0 1 9223372036854775807)\n\t}\n}\nEof"),
    "negative_index.mqo": GOOD_MQO.replace("3 V(0 1 2) M(0)", "3 V(0 -1 2) M(0)"),
    "fractional_index.mqo": GOOD_MQO.replace("3 V(0 1 2) M(0)", "3 V(0 1.5 2) M(0)"),
    "word_without_digits.mqo": GOOD_MQO.replace("3 V(0 1 2) M(0)", "3 V(a b c) M(0)"),
    "short_quad.mqo": GOOD_MQO.replace("4 V(0 1 2 3) UV(0 0 1 0 1 1 0 1)", "4 V(0 1 2)"),
    "vertex_not_a_number.mqo": GOOD_MQO.replace("\t\t1 0 0\n", "\t\t1 zero 0\n", 1),
    "count_claims_ten_million.mqo": GOOD_MQO.replace("vertex 4 {", "vertex 10000000 {").replace(
        "face 2 {", "face 10000000 {"),
    "empty.mqo": "",
    "no_faces.mqo": "vertex 3 {\n0 0 0\n1 0 0\n0 1 0\n}\n",
    "unbalanced.mqo": "face 1 {\n3 V(0 1 2)\n}\nvertex 3 {\n0 0 0\n1 0 0\n0 1 0\n",
}


def main():
    os.makedirs(OBJ, exist_ok=True)
    os.makedirs(MQO, exist_ok=True)
    for folder, samples in ((OBJ, OBJ_SAMPLES), (MQO, MQO_SAMPLES)):
        for name, text in samples.items():
            with open(os.path.join(folder, name), "wb") as f:
                f.write(text.encode("latin-1"))
    random.seed(85)
    with open(os.path.join(OBJ, "noise.bin"), "wb") as f:
        f.write(bytes(random.randrange(256) for _ in range(2048)))
    with open(os.path.join(MQO, "noise.bin"), "wb") as f:
        f.write(bytes(random.randrange(256) for _ in range(2048)))
    # Noise made of the formats' own characters.
    with open(os.path.join(OBJ, "noise_words.obj"), "wb") as f:
        f.write(bytes(random.choice(b"vf0123456789 ./-\n\r\tV()") for _ in range(4096)))
    with open(os.path.join(MQO, "noise_words.mqo"), "wb") as f:
        f.write(bytes(random.choice(b"vertexfaceV()0123456789 {}\n\r\t-.") for _ in range(4096)))


if __name__ == "__main__":
    main()
