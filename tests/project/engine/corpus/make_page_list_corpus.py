#!/usr/bin/env python3
"""Writes the samples of the page list harness (fuzz/project/PageListFuzz.cpp) into PageList/
beside this script. A sample is: the row height and the second row height (indices into 70, 110,
150, 200, 256), the view height / 4 - 50, the first page number + 128, the page count (16 bits,
little end first), two scroll positions (16 bits each), then the pages: a byte that picks a name of
the harness's table, or (18 and above) that many bytes modulo 24 of a name of its own, and a
spread flag."""

import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
NAMES = ["0001.tvp", "sub/0002.tvp", "sub\\0002.tvp", "damaged.tvp", "out.tvp", "outdir/secret.tvp", "in.tvp",
         "dangling.tvp", "loop.tvp", "sub/up.tvp", "missing.tvp", "../outside/secret.tvp", "/etc/passwd", "",
         "./0001.tvp", "sub/../0001.tvp", "sub", "."]


def page(name, spread=False):
    if name in NAMES:
        return bytes([NAMES.index(name), 1 if spread else 0])
    raw = name.encode()
    assert len(raw) < 24, name
    pick = next(p for p in range(18, 256) if p % 24 == len(raw))
    return bytes([pick]) + raw + bytes([1 if spread else 0])


def sample(name, pages, height=0, second=4, view=150, begin=1, count=0, scrolls=(0, 0)):
    data = bytes([height, second, view, begin + 128]) + struct.pack("<HHH", count, *scrolls)
    with open(os.path.join(HERE, "PageList", name), "wb") as f:
        f.write(data + b"".join(pages))


if __name__ == "__main__":
    # One page document named by every page of the largest project, scrolled to its middle.
    sample("one-page-named-9999-times", [page("0001.tvp")], count=9999, scrolls=(0, 60000))
    # Links out of the folder and names that leave it, beside links and names that stay inside.
    sample("links-and-names-in-and-out", [page(n) for n in NAMES])
    # Spreads over documents of every kind, the rows resized from the smallest to the largest.
    sample("spreads-over-every-kind", [page(n, spread=i % 2 == 0) for i, n in enumerate(NAMES)] * 3,
           height=4, second=0, begin=-3, count=500, scrolls=(900, 30))
    # Names of their own: backslashes that climb, a NUL, a long run of dots.
    sample("names-of-their-own", [page("..\\..\\outside\\s.tvp"), page("0001.tvp\0x"), page("." * 23),
                                  page("sub//0002.tvp")])
