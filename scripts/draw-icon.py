#!/usr/bin/env python3
"""Draws the icon of zelvane-gui: a page of vertical writing, columns running right to left, with
furigana beside the first column and a red seal. Writes data/icons/zelvane-gui.svg and PNG files
of 48 and 128 pixels. Everything is rectangles on a 48-unit grid, so the PNGs are drawn exactly
without a rasteriser.

Usage: scripts/draw-icon.py   (from anywhere; writes into the source tree)
"""
import os
import struct
import zlib

# (x, y, width, height, colour) on a 48 x 48 grid, painted in order.
SHAPES = [
    (7, 3, 34, 42, "#3b3b3b"),    # page edge
    (8, 4, 32, 40, "#fbf7ec"),    # page
    (31, 9, 3, 28, "#2b3a67"),    # first column, read first (rightmost)
    (35, 9, 1, 4, "#b03a48"),     # furigana beside it
    (35, 15, 1, 3, "#b03a48"),
    (25, 9, 3, 22, "#2b3a67"),
    (19, 9, 3, 30, "#2b3a67"),
    (13, 9, 3, 14, "#2b3a67"),
    (11, 34, 7, 7, "#c0392b"),    # seal
    (13, 36, 3, 3, "#fbf7ec"),
]
GRID = 48


def svg():
    lines = ['<svg xmlns="http://www.w3.org/2000/svg" width="48" height="48" viewBox="0 0 48 48">']
    for x, y, w, h, colour in SHAPES:
        lines.append(f'  <rect x="{x}" y="{y}" width="{w}" height="{h}" fill="{colour}"/>')
    lines.append("</svg>")
    return "\n".join(lines) + "\n"


def png(size):
    scale = size / GRID
    pixels = [[(0, 0, 0, 0)] * size for _ in range(size)]
    for x, y, w, h, colour in SHAPES:
        rgb = tuple(int(colour[i:i + 2], 16) for i in (1, 3, 5))
        for row in range(round(y * scale), round((y + h) * scale)):
            for column in range(round(x * scale), round((x + w) * scale)):
                pixels[row][column] = rgb + (255,)
    raw = b"".join(b"\x00" + bytes(c for pixel in line for c in pixel) for line in pixels)

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "icons")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "zelvane-gui.svg"), "w") as out:
        out.write(svg())
    for size in (48, 128):
        with open(os.path.join(folder, f"zelvane-gui-{size}.png"), "wb") as out:
            out.write(png(size))


if __name__ == "__main__":
    main()
