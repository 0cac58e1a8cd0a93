#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
# SPDX-License-Identifier: MIT
#
# make_icon.py ICON PNG...
# Packs square PNG images of up to 256 pixels a side into one Windows icon file, smallest
# first, each image stored whole as PNG (Windows reads PNG images in icons since Vista).
# The same images give the same bytes.
import struct
import sys

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def png_side(data, path):
    """The side of a square PNG image, from its IHDR chunk."""
    if data[:8] != PNG_SIGNATURE or data[12:16] != b"IHDR":
        sys.exit(f"make_icon.py: {path} is not a PNG image")
    width, height = struct.unpack(">II", data[16:24])
    if width != height or not 1 <= width <= 256:
        sys.exit(f"make_icon.py: {path} is {width} x {height}, not square up to 256")
    return width


def main():
    if len(sys.argv) < 3:
        sys.exit("usage: make_icon.py ICON PNG...")
    images = []
    for path in sys.argv[2:]:
        with open(path, "rb") as f:
            data = f.read()
        images.append((png_side(data, path), data))
    images.sort(key=lambda image: image[0])
    sides = [side for side, _ in images]
    if len(set(sides)) != len(sides):
        sys.exit(f"make_icon.py: two images of one size among {sides}")

    # ICONDIR, then one 16-byte ICONDIRENTRY per image, then the images. A side of 256 is
    # written as 0; 32 bits per pixel, since the images are RGBA.
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = len(out) + 16 * len(images)
    for side, data in images:
        out += struct.pack("<BBBBHHII", side % 256, side % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    for _, data in images:
        out += data
    with open(sys.argv[1], "wb") as f:
        f.write(out)


main()
