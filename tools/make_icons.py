#!/usr/bin/env python3
"""Draws the program's five icons and writes them as Windows .ico files, and the logo as the
PNGs of the desktop's hicolor icon theme.

Each .ico file holds one image stored as a 32-bit bitmap with alpha followed by its 1-bit AND
mask (no PNG inside), so the byte size follows from the pixel size alone:
22 + 40 + 4 w h + h * ceil(w / 32) * 4. The theme's PNGs are the logo at 16 to 256 pixels, each
drawn from the same picture at its own size, in the hicolor theme's folders:
<size>x<size>/apps/<name>.png.

Usage: tools/make_icons.py [--ico DIR] [--hicolor DIR]
  (defaults: src/app/icons and dist/icons/hicolor, from the top of the repository)
Standard library only; the output is the same on every run.
"""

import argparse
import math
import struct
import zlib
from pathlib import Path

SUPERSAMPLE = 4


def clamp(v, lo=0.0, hi=1.0):
    return lo if v < lo else hi if v > hi else v


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def over(top, bottom):
    """Porter-Duff 'over' of two straight-alpha RGBA colours with components in 0..1."""
    ta, ba = top[3], bottom[3]
    a = ta + ba * (1 - ta)
    if a <= 0:
        return (0.0, 0.0, 0.0, 0.0)
    rgb = tuple((t * ta + b * ba * (1 - ta)) / a for t, b in zip(top[:3], bottom[:3]))
    return rgb + (a,)


# Shapes are tests on a point in unit coordinates: (0, 0) top left, (1, 1) bottom right.

def rounded_square(x, y, inset, radius):
    """Inside a square inset from the edges, with corners of the given radius."""
    lo, hi = inset + radius, 1 - inset - radius
    dx = max(lo - x, 0.0, x - hi)
    dy = max(lo - y, 0.0, y - hi)
    return dx * dx + dy * dy <= radius * radius and inset <= x <= 1 - inset and inset <= y <= 1 - inset


def near_segment(x, y, a, b, half_width):
    ax, ay = a
    bx, by = b
    vx, vy = bx - ax, by - ay
    t = clamp(((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy))
    px, py = ax + t * vx - x, ay + t * vy - y
    return px * px + py * py <= half_width * half_width


def near_polyline(x, y, points, half_width):
    return any(near_segment(x, y, points[i], points[i + 1], half_width) for i in range(len(points) - 1))


def in_polygon(x, y, points):
    inside = False
    j = len(points) - 1
    for i, (xi, yi) in enumerate(points):
        xj, yj = points[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            inside = not inside
        j = i
    return inside


def in_circle(x, y, cx, cy, r):
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


# The five pictures, each a colour at a point.

WHITE = (1.0, 1.0, 1.0, 1.0)
CLEAR = (0.0, 0.0, 0.0, 0.0)


def tile(x, y, light, dark):
    """A rounded tile lit from the top left: the colour runs from light to dark along the diagonal."""
    if not rounded_square(x, y, 0.04, 0.18):
        return CLEAR
    return mix(light, dark, clamp((x + y) / 2 + 0.08 * math.sin(7 * x) * math.cos(5 * y)))


def logo(x, y):
    """The maker's mark: a white drop on a blue tile, with a wave through the drop and a red sun
    rising over the wave."""
    if not rounded_square(x, y, 0.03, 0.2):
        return CLEAR
    colour = mix((0.05, 0.24, 0.57, 1.0), (0.10, 0.62, 0.62, 1.0), clamp((y - 0.03) / 0.94))
    drop = in_circle(x, y, 0.5, 0.6, 0.25) or in_polygon(x, y, [(0.5, 0.14), (0.28, 0.48), (0.72, 0.48)])
    if drop:
        colour = WHITE
        wave = 0.66 + 0.045 * math.sin((x - 0.25) * 2 * math.pi / 0.25)
        if wave - 0.035 <= y <= wave + 0.035:
            colour = (0.10, 0.62, 0.62, 1.0)
    if in_circle(x, y, 0.5, 0.6, 0.075) and y < 0.62:
        colour = (0.86, 0.16, 0.14, 1.0)
    return colour


def grain(x, y):
    """A fixed speckle in 0..1, constant over cells of 1/64: the texture of sand."""
    v = math.sin(math.floor(x * 64) * 12.9898 + math.floor(y * 64) * 78.233) * 43758.5453
    return v - math.floor(v)


def hourglass(x, y):
    """An hourglass: two caps, two glass bulbs, sand running from the top bulb to the bottom one."""
    if 0.14 <= x <= 0.86 and (0.04 <= y <= 0.13 or 0.87 <= y <= 0.96):
        wood = 0.5 + 0.5 * math.sin(x * 9 + 2 * math.sin(y * 50))
        return mix((0.38, 0.23, 0.10, 1.0), (0.64, 0.44, 0.24, 1.0), wood)
    top = [(0.2, 0.13), (0.8, 0.13), (0.54, 0.5), (0.46, 0.5)]
    bottom = [(0.46, 0.5), (0.54, 0.5), (0.8, 0.87), (0.2, 0.87)]
    if not (in_polygon(x, y, top) or in_polygon(x, y, bottom)):
        return CLEAR
    shine = 0.5 + 0.5 * math.cos((x - 0.38) * 9)
    glass = (0.62 + 0.3 * shine, 0.78 + 0.2 * shine - 0.1 * y, 0.95 - 0.1 * y, 0.55 + 0.4 * shine)
    sand = (0.93 - 0.2 * y - 0.12 * grain(x, y), 0.66 - 0.25 * y - 0.1 * grain(x, y), 0.16, 1.0)
    sand_in_top = in_polygon(x, y, top) and y >= 0.3
    sand_in_bottom = in_polygon(x, y, bottom) and y >= 0.86 - 0.22 * (1 - abs(x - 0.5) / 0.26)
    stream = abs(x - 0.5) <= 0.02 and 0.5 <= y <= 0.8
    return sand if sand_in_top or sand_in_bottom or stream else glass


def tick(x, y):
    colour = tile(x, y, (0.36, 0.80, 0.36, 1.0), (0.06, 0.48, 0.16, 1.0))
    if colour[3] and near_polyline(x, y, [(0.25, 0.52), (0.43, 0.70), (0.76, 0.32)], 0.075):
        return WHITE
    return colour


def cross(x, y):
    colour = tile(x, y, (0.95, 0.40, 0.36, 1.0), (0.66, 0.06, 0.08, 1.0))
    if colour[3] and (near_segment(x, y, (0.3, 0.3), (0.7, 0.7), 0.075)
                      or near_segment(x, y, (0.7, 0.3), (0.3, 0.7), 0.075)):
        return WHITE
    return colour


def render(picture, size):
    """Rows of straight-alpha RGBA pixels, top row first, each pixel averaged over a sample grid."""
    rows = []
    n = SUPERSAMPLE
    for py in range(size):
        row = []
        for px in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(n):
                for sx in range(n):
                    r, g, b, a = picture((px + (sx + 0.5) / n) / size, (py + (sy + 0.5) / n) / size)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            alpha = acc[3] / (n * n)
            rgb = [c / acc[3] for c in acc[:3]] if acc[3] else [0.0, 0.0, 0.0]
            row.append(tuple(round(clamp(c) * 255) for c in rgb + [alpha]))
        rows.append(row)
    return rows


def ico_bytes(rows):
    """One-image .ico: the directory, a 40-byte BITMAPINFOHEADER (height doubled for the mask),
    BGRA pixels bottom-up, then the AND mask (1 = transparent) bottom-up, rows padded to 32 bits."""
    size = len(rows)
    mask_stride = (size + 31) // 32 * 4
    pixels = bytearray()
    mask = bytearray()
    for row in reversed(rows):
        bits = bytearray(mask_stride)
        for x, (r, g, b, a) in enumerate(row):
            pixels += bytes((b, g, r, a))
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    image_size = len(pixels) + len(mask)
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 32, 0, image_size, 0, 0, 0, 0)
    directory = struct.pack("<HHH", 0, 1, 1)
    dim = size if size < 256 else 0
    entry = struct.pack("<BBBBHHII", dim, dim, 0, 0, 1, 32, len(header) + image_size, 6 + 16)
    return directory + entry + header + bytes(pixels) + bytes(mask)


ICONS = [
    ("kestro_64x64.ico", logo, 64),
    ("kestro_128x128.ico", logo, 128),
    ("wait.ico", hourglass, 32),
    ("ok.ico", tick, 32),
    ("error.ico", cross, 32),
]

# The name the launcher entry and the AppStream metadata give the icon.
THEME_ICON = "com.example.ruvi"
THEME_SIZES = [16, 22, 24, 32, 48, 64, 128, 256]


def png_bytes(rows):
    """An 8-bit RGBA PNG without ancillary chunks (no time stamp), each row unfiltered."""
    size = len(rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    raw = b"".join(b"\0" + bytes(c for pixel in row for c in pixel) for row in rows)
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main():
    top = Path(__file__).resolve().parent.parent
    parser = argparse.ArgumentParser(description="Draws the program's icons.")
    parser.add_argument("--ico", type=Path, default=top / "src/app/icons", help="folder of the .ico files")
    parser.add_argument("--hicolor", type=Path, default=top / "dist/icons/hicolor", help="the hicolor theme's folder")
    args = parser.parse_args()

    args.ico.mkdir(parents=True, exist_ok=True)
    for name, picture, size in ICONS:
        data = ico_bytes(render(picture, size))
        (args.ico / name).write_bytes(data)
        print(f"{name}: {size}x{size}, {len(data)} bytes")
    for size in THEME_SIZES:
        folder = args.hicolor / f"{size}x{size}" / "apps"
        folder.mkdir(parents=True, exist_ok=True)
        data = png_bytes(render(logo, size))
        (folder / f"{THEME_ICON}.png").write_bytes(data)
        print(f"{size}x{size}/apps/{THEME_ICON}.png: {len(data)} bytes")


if __name__ == "__main__":
    main()
