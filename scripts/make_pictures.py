#!/usr/bin/env python3
"""Makes the studio's interface pictures, one PNG per name, with "@2x" and "@3x" files for the
pictures meant for dense screens.

Every command picture shows a glyph of a pinned open icon set: lucide-static (ISC) for what a
control does, simple-icons (CC0) for the marks of outside products. Their SVG files are vendored
in third_party/icons by `scripts/vendor-npm --pins third_party/icons/pins.json`, which checks
each package's integrity; this script reads only those files, so it needs no network. A glyph is
drawn in white on a rounded tile of the picture's colour (small pictures: the glyph alone, in
that colour), so that it reads on the bright and the dark appearance alike, and rendered by
librsvg's rsvg-convert (Debian's librsvg2-bin). The studio's own logos are still drawn here:
shapes are signed-distance functions, anti-aliased by their distance to the pixel centre.

What each picture was made from is written to SOURCES.txt beside the pictures, with the
packages' licences in licenses/.

Usage: scripts/make_pictures.py [output folder]   (default: resources/pictures)
"""
import hashlib
import math
import os
import re
import struct
import subprocess
import sys
import tempfile
import zlib
import json
import shutil

WITH_VARIANTS = """apachecordova64 ASlogo64 asset22 color22 documentopen java1169 libraries22
mnuLanguageIcon newpage nodejs64 save snippet22 unavailable watchfuleye22 xcode64""".split()

PLAIN = """android20 apple20 blank blankpage br brick browser bug16 bugico build48 cdnjs20 center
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


def hue_colour(name, s=0.55, l=0.48):
    h = int(hashlib.sha1(name.encode()).hexdigest()[:4], 16) / 65535.0
    # A calm palette: fixed saturation and lightness, hue from the name.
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



HERE = os.path.dirname(os.path.abspath(__file__))
ICONS = os.path.join(HERE, "..", "third_party", "icons")

# The studio's own drawings: its logos, the start button that carries the logo's green, and the
# two empty pictures.
OWN = {"slogo128", "slogo5121", "slogodisabled", "ASlogo64", "qpt_logolongxsmall", "web320",
       "Starticon48", "blank", "space"}

L, S = "lucide-static", "simple-icons"
GREY, GREEN, RED, INK = "8c8c8c", "2ea043", "c83232", "808080"

# name: (icon set, glyph, tile colour or None for the name's own hue, how it is drawn)
# Kinds: "tile" (white glyph on a rounded tile), "circle" (on a round tile), "bare" (the glyph
# alone, in the colour), "bar" (a status bar with several glyphs), "turned" (the glyph turned a
# quarter, for the landscape device).
PICTURES = {
    "android20": (S, "android", "3ddc84", "tile"),
    "apple20": (S, "apple", "000000", "tile"),
    "blankpage": (L, "house", None, "tile"),
    "br": (L, "corner-down-left", INK, "bare"),
    "brick": (L, "brick-wall", None, "tile"),
    "browser": (L, "app-window", None, "tile"),
    "bug16": (L, "bug", None, "tile"),
    "bugico": (L, "bug", None, "tile"),
    "build48": (L, "package", None, "tile"),
    "cdnjs20": (L, "braces", "e95420", "tile"),
    "center": (L, "align-center", INK, "bare"),
    "chrome20": (S, "googlechrome", "4285f4", "tile"),
    "clear20": (L, "eraser", None, "tile"),
    "close": (L, "x", None, "tile"),
    "colorpicker24": (L, "pipette", None, "tile"),
    "comments": (L, "message-square", None, "tile"),
    "console20": (L, "square-terminal", None, "tile"),
    "copy20": (L, "copy", None, "tile"),
    "CordovaGrey22": (S, "apachecordova", GREY, "tile"),
    "Cube_20": (L, "box", None, "tile"),
    "designer48": (L, "pencil-ruler", None, "tile"),
    "devices48": (L, "monitor-smartphone", None, "tile"),
    "devices48disabled": (L, "monitor-smartphone", GREY, "tile"),
    "editor16": (L, "file-code", None, "tile"),
    "elementblock": (L, "code", None, "tile"),
    "file": (L, "file", None, "tile"),
    "fire16": (L, "flame", None, "tile"),
    "font_awesome_logo20": (S, "fontawesome", "538dd7", "tile"),
    "fonts22": (L, "type", None, "tile"),
    "header": (L, "heading", None, "tile"),
    "helpeditor": (L, "book-open-text", None, "tile"),
    "horizontaldevice": (L, "smartphone", None, "turned"),
    "hr": (L, "separator-horizontal", INK, "bare"),
    "img": (L, "image", None, "tile"),
    "indent22": (L, "indent-increase", None, "tile"),
    "link": (L, "link", None, "tile"),
    "maintenanceicon": (L, "wrench", None, "tile"),
    "mozilla20": (S, "firefoxbrowser", "ff7139", "tile"),
    "native48": (L, "hammer", None, "tile"),
    "onsen20": (L, "layers", "2a7fff", "tile"),
    "paragraph": (L, "pilcrow", None, "tile"),
    "Paypal20": (S, "paypal", "002991", "tile"),
    "PIdocs20": (S, "pinetwork", "6b3fa0", "tile"),
    "plus14": (L, "plus", None, "bare"),
    "pwa48": (L, "settings", None, "tile"),
    "refresh14": (L, "refresh-cw", None, "bare"),
    "refresh16": (L, "refresh-cw", None, "bare"),
    "regexr20": (L, "regex", None, "tile"),
    "remove14": (L, "minus", None, "bare"),
    "rgb20": (L, "palette", None, "tile"),
    "saveas48": (L, "save-all", None, "tile"),
    "savepwa": (L, "hard-drive-download", None, "tile"),
    "script22": (L, "file-code-2", None, "tile"),
    "serveroffline": (L, "server-off", RED, "tile"),
    "serveronline": (L, "server", GREEN, "tile"),
    "serversettings48": (L, "server-cog", None, "tile"),
    "serviceworker": (L, "cloud-cog", None, "tile"),
    "serviceworkercookbook20": (L, "chef-hat", None, "tile"),
    "statusbarsemu": (L, ("signal", "wifi", "battery-full"), "262626", "bar"),
    "stellarxlmlogo20": (S, "stellar", "000000", "tile"),
    "Stopredicon48": (L, "square", RED, "circle"),
    "Stripe20": (S, "stripe", "635bff", "tile"),
    "Target11": (L, "crosshair", None, "bare"),
    "Target24": (L, "crosshair", None, "tile"),
    "text_list_bullets": (L, "list", None, "tile"),
    "text_list_numbers": (L, "list-ordered", None, "tile"),
    "uploadpwa": (L, "upload", None, "tile"),
    "verticaldevice": (L, "smartphone", None, "tile"),
    "xmag": (L, "zoom-in", None, "tile"),
    "apachecordova64": (S, "apachecordova", "35434f", "tile"),
    "asset22": (L, "images", None, "tile"),
    "color22": (L, "paint-bucket", None, "tile"),
    "documentopen": (L, "folder-open", None, "tile"),
    "java1169": (S, "openjdk", "e76f00", "tile"),
    "libraries22": (L, "library", None, "tile"),
    "mnuLanguageIcon": (L, "languages", None, "tile"),
    "newpage": (L, "file-plus", None, "tile"),
    "nodejs64": (S, "nodedotjs", "5fa04e", "tile"),
    "save": (L, "save", None, "tile"),
    "snippet22": (L, "code-xml", None, "tile"),
    "unavailable": (L, "ban", GREY, "tile"),
    "watchfuleye22": (L, "eye", None, "tile"),
    "xcode64": (S, "xcode", "147efb", "tile"),
}


def pins():
    with open(os.path.join(ICONS, "pins.json"), encoding="utf-8") as f:
        return {p["name"]: p for p in json.load(f)["packages"]}


def glyph_file(pin, glyph):
    path = os.path.join(ICONS, "%s-%s" % (pin["name"], pin["version"]), "icons", glyph + ".svg")
    if not os.path.isfile(path):
        sys.exit("make_pictures: %s is not vendored (add it to the pin's files and run "
                 "scripts/vendor-npm --pins third_party/icons/pins.json)" % os.path.relpath(path))
    return path


def glyph_inner(pin, glyph):
    """The drawing of one glyph: its elements, without the svg element around them."""
    with open(glyph_file(pin, glyph), encoding="utf-8") as f:
        text = f.read()
    body = re.search(r"<svg[^>]*>(.*)</svg>", text, re.S).group(1)
    return re.sub(r"<title>.*?</title>", "", body, flags=re.S)


def hex_rgb(h):
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def hex_of(rgb):
    return "#%02x%02x%02x" % rgb


def glyph_group(pin, glyph, x, y, box, colour, set_name, small, turned=False):
    """An SVG group drawing the glyph into the square box at x, y."""
    scale = box / 24.0
    turn = " rotate(90 12 12)" if turned else ""
    inner = glyph_inner(pin, glyph)
    if set_name == L:
        # Thin strokes vanish at toolbar sizes: a small picture gets heavier lines.
        width = 2.6 if small else 2.0
        return ('<g transform="translate(%.3f %.3f) scale(%.5f)%s" fill="none" stroke="%s" '
                'stroke-width="%.2f" stroke-linecap="round" stroke-linejoin="round">%s</g>'
                % (x, y, scale, turn, colour, width, inner))
    return ('<g transform="translate(%.3f %.3f) scale(%.5f)%s" fill="%s">%s</g>'
            % (x, y, scale, turn, colour, inner))


def svg_for(name, w, h, scale, entry=None):
    """The SVG drawing of a picture of w x h points at the given scale; entry is the picture's
    row of PICTURES, or one of the same form for pictures drawn elsewhere (the data folder's)."""
    set_name, glyph, colour, kind = entry or PICTURES[name]
    pin = pins()[set_name]
    # A glyph without a tile stands on the window itself: a lighter tone reads on both appearances.
    own = hue_colour(name, 0.6, 0.56) if kind == "bare" else hue_colour(name)
    tile = hex_of(hex_rgb(colour)) if colour else hex_of(own)
    r, g, b = hex_rgb(tile[1:])
    # A light tile takes a dark glyph.
    ink = "#1f1f1f" if (0.2126 * r + 0.7152 * g + 0.0722 * b) / 255 > 0.62 else "#ffffff"
    W, H = w * scale, h * scale
    unit = min(w, h)
    small = unit < 18
    parts = []
    if kind == "bare":
        box = W if W <= H else H
        parts.append(glyph_group(pin, glyph, (W - box) / 2, (H - box) / 2, box, tile, set_name, True))
    elif kind == "bar":
        parts.append('<rect x="0" y="0" width="%g" height="%g" rx="%g" fill="%s"/>'
                     % (W, H, H * 0.2, tile))
        box = H * 0.7
        x = W - H * 0.3
        for one in reversed(glyph):
            x -= box
            parts.append(glyph_group(pin, one, x, (H - box) / 2, box, ink, set_name, True))
            x -= H * 0.15
    else:
        m = unit * scale * 0.06
        radius = (min(W, H) - 2 * m) / 2 if kind == "circle" else unit * scale * 0.18
        parts.append('<rect x="%g" y="%g" width="%g" height="%g" rx="%g" fill="%s"/>'
                     % (m, m, W - 2 * m, H - 2 * m, radius, tile))
        # Lucide glyphs keep a margin of their own inside their box; product marks fill theirs.
        share = 0.80 if set_name == L else 0.62
        if kind == "circle":
            share = 0.56
        box = (min(W, H) - 2 * m) * share
        parts.append(glyph_group(pin, glyph, (W - box) / 2, (H - box) / 2, box, ink, set_name,
                                 small, turned=(kind == "turned")))
    if kind == "circle" and glyph == "square":
        # The stop mark reads as a filled square.
        parts[-1] = parts[-1].replace('fill="none"', 'fill="%s"' % ink)
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%g" height="%g" viewBox="0 0 %g %g">%s'
            '</svg>' % (W, H, W, H, "".join(parts)))


def render_svg(svg, path, w, h):
    with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False, encoding="utf-8") as f:
        f.write(svg)
    try:
        done = subprocess.run(["rsvg-convert", "--width", str(w), "--height", str(h),
                               "--format", "png", "--output", path, f.name],
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    except FileNotFoundError:
        sys.exit("make_pictures: rsvg-convert is missing (apt-get install librsvg2-bin)")
    finally:
        os.unlink(f.name)
    if done.returncode != 0:
        sys.exit("make_pictures: rsvg-convert failed on %s: %s" % (path, done.stderr.strip()))


def draw_glyph_picture(path, name, w, h, entry, scale=1):
    render_svg(svg_for(name, w, h, scale, entry), path, w * scale, h * scale)


def write_sources(out):
    p = pins()
    lines = ["What each picture in this folder was made from.",
             "",
             "Glyphs come from pinned npm packages (the pins, with their integrity, are in",
             "third_party/icons/pins.json); their licences are in licenses/. Pictures marked",
             "\"studio\" are the studio's own drawings (scripts/make_pictures.py).",
             ""]
    for pin in p.values():
        lines.append("%s %s (%s)" % (pin["name"], pin["version"], pin["licence"]))
    lines.append("")
    for name in sorted(WITH_VARIANTS + PLAIN, key=str.lower):
        if name in OWN:
            lines.append("%s: studio" % name)
            continue
        set_name, glyph, _, _ = PICTURES[name]
        glyphs = " ".join(glyph) if isinstance(glyph, tuple) else glyph
        lines.append("%s: %s@%s %s" % (name, set_name, p[set_name]["version"], glyphs))
    with open(os.path.join(out, "SOURCES.txt"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    licences = os.path.join(out, "licenses")
    os.makedirs(licences, exist_ok=True)
    for pin in p.values():
        folder = os.path.join(ICONS, "%s-%s" % (pin["name"], pin["version"]))
        text = "\n\n".join(open(os.path.join(folder, rel), encoding="utf-8").read().strip()
                            for rel in pin["licences"])
        with open(os.path.join(licences, pin["name"] + ".txt"), "w", encoding="utf-8") as f:
            f.write(text + "\n")


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "resources", "pictures")
    os.makedirs(out, exist_ok=True)
    names = WITH_VARIANTS + PLAIN
    missing = [n for n in names if n not in OWN and n not in PICTURES]
    if missing:
        sys.exit("make_pictures: no glyph chosen for " + ", ".join(missing))
    for name in names:
        w, h = size_of(name)
        scales = (1, 2, 3) if name in WITH_VARIANTS else (1,)
        for s in scales:
            suffix = "" if s == 1 else "@%dx" % s
            path = os.path.join(out, name + suffix + ".png")
            if name in OWN:
                write_png(path, w * s, h * s, render(name, w * s, h * s))
            else:
                draw_glyph_picture(path, name, w, h, PICTURES[name], s)
    write_sources(out)
    print("%d pictures written to %s" % (len(names), out))


if __name__ == "__main__":
    main()
