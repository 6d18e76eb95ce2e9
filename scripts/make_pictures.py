#!/usr/bin/env python3
"""Draws the studio's interface pictures: simple flat icons of our own, one PNG per name, with
"@2x" and "@3x" files for the pictures meant for dense screens. Pure Python, no image library:
shapes are signed-distance functions, anti-aliased by their distance to the pixel centre.

Usage: scripts/make_pictures.py [output folder]   (default: resources/pictures)
"""
import hashlib
import math
import os
import re
import struct
import sys
import zlib

WITH_VARIANTS = """apachecordova64 ASlogo64 asset22 color22 documentopen java1169 libraries22
mnuLanguageIcon newpage nodejs64 save snippet22 unavailable watchfuleye22 xcode64""".split()

PLAIN = """adminicon android20 apple20 blank blankpage br brick browser bug16 bugico build48 cdnjs20 center
chrome20 clear20 close colorpicker24 comments console20 copy20 CordovaGrey22 Cube_20 designer48
devices48 devices48disabled editor16 elementblock file fire16 font_awesome_logo20 fonts22 header
helpeditor horizontaldevice hr img indent22 link maintenanceicon mozilla20 native48 onsen20
paragraph Paypal20 PIdocs20 plus14 pwa48 qpt_logolongxsmall refresh14 refresh16 regexr20
remove14 rgb20 saveas48 savepwa script22 serveroffline serveronline serversettings48
serviceworker serviceworkercookbook20 slogo128 slogo5121 slogodisabled space Starticon48
statusbarsemu stellarxlmlogo20 Stopredicon48 Stripe20 Target11 Target24 text_list_bullets
text_list_numbers uploadpwa verticaldevice web320 xmag""".split()

SIZES = {"slogo5121": (512, 512), "slogodisabled": (128, 128), "blank": (192, 192),
         "web320": (320, 180), "qpt_logolongxsmall": (160, 32), "java1169": (64, 64),
         "horizontaldevice": (48, 32), "verticaldevice": (32, 48), "statusbarsemu": (120, 20),
         "space": (16, 16), "br": (20, 20), "hr": (20, 20)}


def size_of(name):
    if name in SIZES:
        return SIZES[name]
    m = re.search(r"(\d+)$", name)
    if m and int(m.group(1)) in (11, 14, 16, 20, 22, 24, 48, 64, 128):
        n = int(m.group(1))
        return n, n
    return 32, 32


def hue_colour(name):
    h = int(hashlib.sha1(name.encode()).hexdigest()[:4], 16) / 65535.0
    # A calm palette: fixed saturation and lightness, hue from the name.
    s, l = 0.55, 0.48
    def f(n):
        k = (n + h * 12) % 12
        a = s * min(l, 1 - l)
        return l - a * max(-1, min(k - 3, 9 - k, 1))
    return tuple(int(round(255 * f(n))) for n in (0, 8, 4))


# Signed distances in unit coordinates (0..1 across the picture's shorter side).
def d_circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def d_ring(cx, cy, r, w):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - w


def d_rect(x0, y0, x1, y1, r=0.0):
    cx, cy, hx, hy = (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2 - r, (y1 - y0) / 2 - r
    def f(x, y):
        qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r
    return f


def d_line(ax, ay, bx, by, w):
    def f(x, y):
        px, py, vx, vy = x - ax, y - ay, bx - ax, by - ay
        t = max(0.0, min(1.0, (px * vx + py * vy) / (vx * vx + vy * vy or 1)))
        return math.hypot(px - vx * t, py - vy * t) - w
    return f


def d_triangle(p):
    def f(x, y):
        d = min(d_line(*p[i], *p[(i + 1) % 3], 0)(x, y) for i in range(3))
        inside = all(((p[(i + 1) % 3][0] - p[i][0]) * (y - p[i][1]) -
                      (p[(i + 1) % 3][1] - p[i][1]) * (x - p[i][0])) >= 0 for i in range(3))
        return -d if inside else d
    return f


WHITE = (255, 255, 255)


def glyph(name):
    """The white marks drawn on a tile, chosen from what the name says."""
    n = name.lower()
    if n.startswith("refresh"):
        return [d_ring(0.5, 0.5, 0.24, 0.06), d_triangle([(0.66, 0.18), (0.86, 0.30), (0.64, 0.42)])]
    if n.startswith("plus"):
        return [d_line(0.5, 0.25, 0.5, 0.75, 0.08), d_line(0.25, 0.5, 0.75, 0.5, 0.08)]
    if n.startswith("remove"):
        return [d_line(0.25, 0.5, 0.75, 0.5, 0.08)]
    if n.startswith("close") or n.startswith("clear") or n == "unavailable":
        return [d_line(0.3, 0.3, 0.7, 0.7, 0.07), d_line(0.7, 0.3, 0.3, 0.7, 0.07)]
    if n.startswith("save") or n == "uploadpwa":
        return [d_rect(0.25, 0.22, 0.75, 0.78, 0.04), d_rect(0.34, 0.22, 0.66, 0.40)]
    if "device" in n or n.startswith("devices"):
        return [d_rect(0.34, 0.18, 0.66, 0.82, 0.06)]
    if n.startswith("target"):
        return [d_ring(0.5, 0.5, 0.28, 0.05), d_circle(0.5, 0.5, 0.1)]
    if "list" in n or n in ("paragraph", "header", "editor16", "file", "documentopen", "newpage",
                            "blankpage", "comments", "script22", "helpeditor", "indent22"):
        return [d_line(0.28, y, 0.72, y, 0.045) for y in (0.32, 0.5, 0.68)]
    if n in ("link", "copy20", "brick", "elementblock", "img", "asset22"):
        return [d_rect(0.22, 0.22, 0.62, 0.62, 0.06), d_rect(0.40, 0.40, 0.78, 0.78, 0.06)]
    if n.startswith("xmag") or n.startswith("watchfuleye"):
        return [d_ring(0.44, 0.44, 0.2, 0.06), d_line(0.58, 0.58, 0.78, 0.78, 0.07)]
    if n.startswith("console") or n.startswith("bug"):
        return [d_line(0.28, 0.34, 0.46, 0.5, 0.05), d_line(0.46, 0.5, 0.28, 0.66, 0.05),
                d_line(0.52, 0.68, 0.72, 0.68, 0.05)]
    return [d_circle(0.5, 0.5, 0.2)]


def layers(name, w, h):
    """(distance function, colour) pairs from back to front, in unit coordinates."""
    n = name.lower()
    aspect = w / h
    if n in ("blank", "space"):
        return []
    if n.startswith("slogo"):
        blue = (150, 150, 150) if n == "slogodisabled" else (33, 102, 196)
        z = [d_line(0.3, 0.3, 0.7, 0.3, 0.065), d_line(0.7, 0.3, 0.3, 0.7, 0.065),
             d_line(0.3, 0.7, 0.7, 0.7, 0.065)]
        return [(d_rect(0.04, 0.04, 0.96, 0.96, 0.2), blue)] + [(g, WHITE) for g in z]
    if n == "serveronline":
        return [(d_circle(0.5, 0.5, 0.4), (46, 160, 67))]
    if n == "serveroffline":
        return [(d_circle(0.5, 0.5, 0.4), (200, 50, 50))]
    if n == "starticon48":
        return [(d_circle(0.5, 0.5, 0.45), (46, 160, 67)),
                (d_triangle([(0.4, 0.3), (0.72, 0.5), (0.4, 0.7)]), WHITE)]
    if n == "stopredicon48":
        return [(d_circle(0.5, 0.5, 0.45), (200, 50, 50)), (d_rect(0.34, 0.34, 0.66, 0.66, 0.04), WHITE)]
    if n in ("br", "hr"):
        return [(d_line(0.15, 0.5, 0.85, 0.5, 0.06), (90, 90, 90))]
    if n == "center":
        return [(d_line(x0, y, 1 - x0, y, 0.05), (90, 90, 90))
                for x0, y in ((0.2, 0.3), (0.32, 0.5), (0.2, 0.7))]
    if aspect > 1.3 or aspect < 0.77:
        # Wide or tall pictures: a rounded bar with a row of dots.
        wu = aspect if aspect > 1 else 1.0
        hu = 1.0 if aspect > 1 else 1 / aspect
        colour = hue_colour(name)
        out = [(d_rect(0.02, 0.02, wu - 0.02, hu - 0.02, 0.12), colour)]
        count = max(1, int(max(wu, hu) * 2))
        for i in range(count):
            t = (i + 0.5) / count
            cx, cy = (wu * t, hu / 2) if aspect > 1 else (wu / 2, hu * t)
            out.append((d_circle(cx, cy, 0.14), WHITE))
        return out
    colour = (160, 160, 160) if "disabled" in n or "grey" in n else hue_colour(name)
    return [(d_rect(0.06, 0.06, 0.94, 0.94, 0.18), colour)] + [(g, WHITE) for g in glyph(name)]


def render(name, w, h):
    unit = min(w, h)
    stack = layers(name, w, h)
    rows = []
    aa = 1.0 / unit
    for py in range(h):
        row = bytearray()
        y = (py + 0.5) / unit
        for px in range(w):
            x = (px + 0.5) / unit
            r = g = b = 0.0
            a = 0.0
            for fn, colour in stack:
                d = fn(x, y)
                cov = max(0.0, min(1.0, 0.5 - d / aa))
                if cov <= 0:
                    continue
                # "over" compositing in premultiplied form.
                r = colour[0] * cov + r * (1 - cov)
                g = colour[1] * cov + g * (1 - cov)
                b = colour[2] * cov + b * (1 - cov)
                a = cov + a * (1 - cov)
            if a > 0:
                row += bytes((int(r / a + 0.5), int(g / a + 0.5), int(b / a + 0.5), int(a * 255 + 0.5)))
            else:
                row += b"\0\0\0\0"
        rows.append(bytes(row))
    return rows


def write_png(path, w, h, rows):
    raw = b"".join(b"\0" + r for r in rows)
    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "resources", "pictures")
    os.makedirs(out, exist_ok=True)
    for name in WITH_VARIANTS + PLAIN:
        w, h = size_of(name)
        scales = (1, 2, 3) if name in WITH_VARIANTS else (1,)
        for s in scales:
            suffix = "" if s == 1 else "@%dx" % s
            write_png(os.path.join(out, name + suffix + ".png"), w * s, h * s,
                      render(name, w * s, h * s))
    print("%d pictures written to %s" % (len(WITH_VARIANTS) + len(PLAIN), out))


if __name__ == "__main__":
    main()
