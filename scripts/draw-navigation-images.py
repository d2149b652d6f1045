#!/usr/bin/env python3
"""Draws the six navigation images of the page-control window into toolm/: back, next, end and top
arrows and a reload mark (30 x 30), and a close button (100 x 30). Pages of vertical writing run
right to left, so "next" points left and "back" points right; "end" and "top" add a bar at the
last and the first page. Four colours, written as GIF by Pillow (Debian package python3-pil).

No test runs this script: the images it drew are kept in toolm/.

Usage: scripts/draw-navigation-images.py   (from anywhere; writes into the source tree)
"""
import math
import os

from PIL import Image, ImageDraw

PALETTE = [(255, 255, 255), (216, 222, 233), (43, 58, 103), (120, 130, 150)]
PAPER, FACE, INK, EDGE = range(4)


def canvas(width, height):
    """A button: a face with a one-pixel edge and cut corners, on paper."""
    image = Image.new("P", (width, height), PAPER)
    image.putpalette([level for colour in PALETTE for level in colour])
    ImageDraw.Draw(image).rectangle((1, 1, width - 2, height - 2), fill=FACE, outline=EDGE)
    for corner in ((1, 1), (width - 2, 1), (1, height - 2), (width - 2, height - 2)):
        image.putpixel(corner, PAPER)
    return image


def fill_polygon(image, points):
    """Fills the polygon with ink, sampled at pixel centres (even-odd rule): Pillow's own polygon
    also inks pixels the outline merely touches, which would thicken the small arrows."""
    draw = ImageDraw.Draw(image)
    for y in range(image.height):
        cy = y + 0.5
        crossings = sorted(
            x1 + (cy - y1) * (x2 - x1) / (y2 - y1)
            for (x1, y1), (x2, y2) in zip(points, points[1:] + points[:1])
            if (y1 <= cy < y2) or (y2 <= cy < y1))
        for left, right in zip(crossings[::2], crossings[1::2]):
            inside = [x for x in range(image.width) if left <= x + 0.5 < right]
            if inside:
                draw.line((inside[0], y, inside[-1], y), fill=INK)


def fill_rect(image, x, y, width, height):
    ImageDraw.Draw(image).rectangle((x, y, x + width - 1, y + height - 1), fill=INK)


def arrow(pointing_left, bar):
    image = canvas(30, 30)
    # A triangle head and a shaft, pointing right; mirrored for left.
    shape = [(7, 12), (15, 12), (15, 7), (23, 15), (15, 23), (15, 18), (7, 18)]
    if bar:
        shape = [(x - 2, y) for x, y in shape]
        fill_rect(image, 22, 7, 2, 16)
    fill_polygon(image, shape)
    if pointing_left:
        image = image.transpose(Image.Transpose.FLIP_LEFT_RIGHT)
    return image


def reload_mark():
    image = canvas(30, 30)
    # Three quarters of a ring, and an arrow head at its open end.
    ring = []
    for y in range(30):
        for x in range(30):
            dx, dy = x + 0.5 - 15, y + 0.5 - 15
            radius = math.hypot(dx, dy)
            angle = math.degrees(math.atan2(dy, dx)) % 360
            if 5 <= radius <= 8 and not (270 < angle < 355):
                ring.append((x, y))
    ImageDraw.Draw(image).point(ring, fill=INK)
    fill_polygon(image, [(18, 4), (26, 9), (18, 13)])
    return image


# A five-by-seven pixel font for the close button's word.
LETTERS = {
    "C": ["01110", "10001", "10000", "10000", "10000", "10001", "01110"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
}


def close_button():
    image = canvas(100, 30)
    word = "CLOSE"
    scale = 2
    width = len(word) * 6 * scale - scale
    left, top = (100 - width) // 2, (30 - 7 * scale) // 2
    for index, letter in enumerate(word):
        for row, bits in enumerate(LETTERS[letter]):
            for column, bit in enumerate(bits):
                if bit == "1":
                    fill_rect(image, left + (index * 6 + column) * scale, top + row * scale,
                              scale, scale)
    return image


def main():
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "toolm")
    os.makedirs(folder, exist_ok=True)
    images = {
        "back.gif": arrow(pointing_left=False, bar=False),
        "next.gif": arrow(pointing_left=True, bar=False),
        "end.gif": arrow(pointing_left=True, bar=True),
        "top.gif": arrow(pointing_left=False, bar=True),
        "reload.gif": reload_mark(),
        "close.gif": close_button(),
    }
    for name, image in images.items():
        # optimize=False keeps the four-colour table as it is, paper first.
        image.save(os.path.join(folder, name), "GIF", optimize=False)


if __name__ == "__main__":
    main()
