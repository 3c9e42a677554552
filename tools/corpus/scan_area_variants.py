#!/usr/bin/env python3
"""Writes a copy of the reading corpus whose pages lie in a scan area of
another size: white added below, above, right or left of every page image,
or rows cut off below, by a share of the image's height or width. The
pages' truth holds as it is (the page itself is not changed), so a reader
of the copy must store every sheet right or refuse it with its message.

  scan_area_variants.py <corpus> <copy> below|above|right|left|cut-below <share>

The copy's manifest, README and truth files are the corpus's (the truth
files and layouts linked, the pages written anew, xz-compressed).
"""
import lzma
import os
import shutil
import struct
import sys

WAYS = ("below", "above", "right", "left", "cut-below")


def rows_of(bmp):
    """The 1-bit image's width, height, palette index of white, whether its
    rows are stored bottom-up, and its rows top-down as integers of
    `stride` bytes."""
    if bmp[:2] != b"BM":
        raise ValueError("not a BMP file")
    offset = struct.unpack_from("<I", bmp, 10)[0]
    header, width, height, _, bits = struct.unpack_from("<IiiHH", bmp, 14)
    if bits != 1:
        raise ValueError("not a 1-bit BMP file")
    first = bmp[14 + header:14 + header + 3]
    white = 0 if sum(first) > 3 * 127 else 1
    stride = (width + 31) // 32 * 4
    rows = [int.from_bytes(bmp[offset + i * stride:offset + (i + 1) * stride], "big")
            for i in range(abs(height))]
    bottom_up = height > 0
    if bottom_up:
        rows.reverse()
    return width, abs(height), white, bottom_up, stride, offset, rows


def varied(bmp, way, share):
    width, height, white, bottom_up, stride, offset, rows = rows_of(bmp)
    new_width, new_height, dx, dy = width, height, 0, 0
    if way == "below":
        new_height = height + round(height * share)
    elif way == "above":
        new_height = height + round(height * share)
        dy = new_height - height
    elif way == "right":
        new_width = width + round(width * share)
    elif way == "left":
        new_width = width + round(width * share)
        dx = new_width - width
    elif way == "cut-below":
        new_height = height - round(height * share)
    new_stride = (new_width + 31) // 32 * 4
    old_bits, new_bits = stride * 8, new_stride * 8
    page_mask = ((1 << width) - 1) << (new_bits - dx - width)
    blank = (1 << new_bits) - 1 if white == 1 else 0
    out = []
    for y in range(new_height):
        source = y - dy
        if not 0 <= source < height:
            out.append(blank.to_bytes(new_stride, "big"))
            continue
        page = rows[source] >> (old_bits - width)
        line = (blank & ~page_mask) | (page << (new_bits - dx - width))
        out.append(line.to_bytes(new_stride, "big"))
    if bottom_up:
        out.reverse()
    body = b"".join(out)
    head = bytearray(bmp[:offset])
    struct.pack_into("<I", head, 2, offset + len(body))
    struct.pack_into("<ii", head, 18, new_width, new_height if bottom_up else -new_height)
    struct.pack_into("<I", head, 34, len(body))
    return bytes(head) + body


def main(argv):
    if len(argv) != 5 or argv[3] not in WAYS:
        sys.exit(__doc__)
    corpus, copy, way, share = argv[1], argv[2], argv[3], float(argv[4])
    os.makedirs(copy, exist_ok=True)
    for name in ("manifest.tsv", "README.md"):
        shutil.copy(os.path.join(corpus, name), copy)
    layouts = os.path.join(copy, "layouts")
    if not os.path.exists(layouts):
        os.symlink(os.path.abspath(os.path.join(corpus, "layouts")), layouts)
    with open(os.path.join(corpus, "manifest.tsv"), encoding="utf-8") as manifest:
        lines = manifest.read().splitlines()[1:]
    for line in lines:
        columns = line.split("\t")
        for path in columns[1].split(",") + [columns[2]]:
            source, target = os.path.join(corpus, path), os.path.join(copy, path)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            if path.endswith(".json.xz"):
                if not os.path.exists(target):
                    os.symlink(os.path.abspath(source), target)
                continue
            with lzma.open(source) as page, lzma.open(target, "wb", preset=0) as out:
                out.write(varied(page.read(), way, share))


if __name__ == "__main__":
    main(sys.argv)
