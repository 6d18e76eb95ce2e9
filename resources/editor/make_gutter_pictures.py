#!/usr/bin/env python3
"""Draws the editor's five gutter pictures as BMP strips: the picture on the left half and its
mask on the right half (black where the picture shows, white where it is transparent).
Run it in this folder to make the .bmp files again."""
import struct

GREY = (0x80, 0x80, 0x80)
DARK = (0x50, 0x50, 0x50)
LIGHT = (0xF4, 0xF4, 0xF4)
BLUE = (0x3A, 0x7B, 0xD5)


def save(name, width, height, pixels):
    """pixels: dict (x, y) -> colour of the picture; unlisted pixels are transparent."""
    strip_w = width * 2
    row_bytes = (strip_w * 3 + 3) & ~3
    data = bytearray()
    for y in range(height - 1, -1, -1):  # BMP rows run bottom-up
        row = bytearray()
        for x in range(strip_w):
            if x < width:
                r, g, b = pixels.get((x, y), (0xFF, 0xFF, 0xFF))
            else:
                shown = (x - width, y) in pixels
                r = g = b = 0x00 if shown else 0xFF
            row += bytes((b, g, r))
        row += b"\0" * (row_bytes - len(row))
        data += row
    header = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(data), 0, 0, 14 + 40)
    info = struct.pack("<IiiHHIIiiII", 40, strip_w, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(name, "wb") as f:
        f.write(header + info + data)


def box(pixels, x0, y0, w, h, border, fill):
    for y in range(y0, y0 + h):
        for x in range(x0, x0 + w):
            edge = x in (x0, x0 + w - 1) or y in (y0, y0 + h - 1)
            pixels[(x, y)] = border if edge else fill


def marker(sign):
    p = {}
    box(p, 1, 1, 9, 9, GREY, LIGHT)
    for x in range(3, 8):
        p[(x, 5)] = DARK
    if sign == "+":
        for y in range(3, 8):
            p[(5, y)] = DARK
    return p


def bookmark():
    p = {}
    for y in range(1, 11):
        for x in range(2, 10):
            notch = y >= 8 and abs(x - 5.5) < (y - 7)
            if not notch:
                p[(x, y)] = BLUE
    return p


def block_end():
    p = {}
    for y in range(0, 7):
        p[(5, y)] = GREY
    for x in range(5, 11):
        p[(x, 6)] = GREY
    return p


def folded_trail():
    p = {}
    box(p, 0, 1, 22, 10, GREY, LIGHT)
    for corner in ((0, 1), (21, 1), (0, 10), (21, 10)):
        del p[corner]
    for cx in (6, 10, 14):
        for dx in (0, 1):
            for dy in (0, 1):
                p[(cx + dx, 5 + dy)] = DARK
    return p


save("bookmarksimg.bmp", 12, 12, bookmark())
save("blockStartMarker.bmp", 12, 12, marker("-"))
save("blockFoldedMarker.bmp", 12, 12, marker("+"))
save("blockEndMarker.bmp", 12, 12, block_end())
save("blockFoldedTrailMarker.bmp", 22, 12, folded_trail())
