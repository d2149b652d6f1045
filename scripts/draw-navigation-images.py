#!/usr/bin/env python3
"""Draws the six navigation images of the page-control window into toolm/: back, next, end and top
arrows and a reload mark (30 x 30), and a close button (100 x 30). Pages of vertical writing run
right to left, so "next" points left and "back" points right; "end" and "top" add a bar at the
last and the first page. The GIF89a bytes are written here by hand (four colours, LZW), so the
images need nothing but Python.

Usage: scripts/draw-navigation-images.py   (from anywhere; writes into the source tree)
"""
import math
import os
import struct

PALETTE = [(255, 255, 255), (216, 222, 233), (43, 58, 103), (120, 130, 150)]
PAPER, FACE, INK, EDGE = range(4)


def canvas(width, height):
    """A button: a face with a one-pixel edge and cut corners, on paper."""
    pixels = [[PAPER] * width for _ in range(height)]
    for y in range(1, height - 1):
        for x in range(1, width - 1):
            corner = (x in (1, width - 2)) and (y in (1, height - 2))
            if corner:
                continue
            edge = x in (1, width - 2) or y in (1, height - 2)
            pixels[y][x] = EDGE if edge else FACE
    return pixels


def fill_polygon(pixels, points):
    """Fills the polygon (even-odd rule, sampled at pixel centres) with ink."""
    for y in range(len(pixels)):
        cy = y + 0.5
        crossings = []
        for (x1, y1), (x2, y2) in zip(points, points[1:] + points[:1]):
            if (y1 <= cy < y2) or (y2 <= cy < y1):
                crossings.append(x1 + (cy - y1) * (x2 - x1) / (y2 - y1))
        crossings.sort()
        for left, right in zip(crossings[::2], crossings[1::2]):
            for x in range(len(pixels[0])):
                if left <= x + 0.5 < right:
                    pixels[y][x] = INK


def fill_rect(pixels, x, y, width, height):
    for row in range(y, y + height):
        for column in range(x, x + width):
            pixels[row][column] = INK


def arrow(pointing_left, bar):
    pixels = canvas(30, 30)
    # A triangle head and a shaft, pointing right; mirrored for left.
    shape = [(7, 12), (15, 12), (15, 7), (23, 15), (15, 23), (15, 18), (7, 18)]
    if bar:
        shape = [(x - 2, y) for x, y in shape]
        fill_rect(pixels, 22, 7, 2, 16)
    fill_polygon(pixels, shape)
    if pointing_left:
        pixels = [row[::-1] for row in pixels]
    return pixels


def reload_mark():
    pixels = canvas(30, 30)
    # Three quarters of a ring, and an arrow head at its open end.
    for y in range(30):
        for x in range(30):
            dx, dy = x + 0.5 - 15, y + 0.5 - 15
            radius = math.hypot(dx, dy)
            angle = math.degrees(math.atan2(dy, dx)) % 360
            if 5 <= radius <= 8 and not (270 < angle < 355):
                pixels[y][x] = INK
    fill_polygon(pixels, [(18, 4), (26, 9), (18, 13)])
    return pixels


# A five-by-seven pixel font for the close button's word.
LETTERS = {
    "C": ["01110", "10001", "10000", "10000", "10000", "10001", "01110"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
}


def close_button():
    pixels = canvas(100, 30)
    word = "CLOSE"
    scale = 2
    width = len(word) * 6 * scale - scale
    left, top = (100 - width) // 2, (30 - 7 * scale) // 2
    for index, letter in enumerate(word):
        for row, bits in enumerate(LETTERS[letter]):
            for column, bit in enumerate(bits):
                if bit == "1":
                    fill_rect(pixels, left + (index * 6 + column) * scale, top + row * scale,
                              scale, scale)
    return pixels


def lzw(indices, minimum_code_size):
    """GIF's variable-length LZW, with a clear code at the start and whenever the table fills."""
    clear, end = 1 << minimum_code_size, (1 << minimum_code_size) + 1
    output, bit_buffer, bit_count = bytearray(), 0, 0

    def emit(code, size):
        nonlocal bit_buffer, bit_count
        bit_buffer |= code << bit_count
        bit_count += size
        while bit_count >= 8:
            output.append(bit_buffer & 0xFF)
            bit_buffer >>= 8
            bit_count -= 8

    def fresh_table():
        return {(i,): i for i in range(clear)}, end + 1, minimum_code_size + 1

    table, next_code, code_size = fresh_table()
    emit(clear, code_size)
    current = ()
    for index in indices:
        candidate = current + (index,)
        if candidate in table:
            current = candidate
            continue
        emit(table[current], code_size)
        if next_code < 4096:
            table[candidate] = next_code
            if next_code == (1 << code_size) and code_size < 12:
                code_size += 1
            next_code += 1
        else:
            emit(clear, code_size)
            table, next_code, code_size = fresh_table()
        current = (index,)
    if current:
        emit(table[current], code_size)
        # The decoder adds its entry for this last code before it reads the end code.
        if next_code == (1 << code_size) and code_size < 12:
            code_size += 1
    emit(end, code_size)
    if bit_count:
        output.append(bit_buffer & 0xFF)
    return bytes(output)


def gif(pixels):
    height, width = len(pixels), len(pixels[0])
    data = bytearray(b"GIF89a")
    data += struct.pack("<HHBBB", width, height, 0x81, 0, 0)  # global table of 4 colours
    for red, green, blue in PALETTE:
        data += bytes((red, green, blue))
    data += struct.pack("<BHHHHB", 0x2C, 0, 0, width, height, 0)
    minimum_code_size = 2
    data.append(minimum_code_size)
    compressed = lzw([index for row in pixels for index in row], minimum_code_size)
    for start in range(0, len(compressed), 255):
        block = compressed[start:start + 255]
        data.append(len(block))
        data += block
    data += b"\x00;"
    return bytes(data)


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
    for name, pixels in images.items():
        with open(os.path.join(folder, name), "wb") as file:
            file.write(gif(pixels))


if __name__ == "__main__":
    main()
