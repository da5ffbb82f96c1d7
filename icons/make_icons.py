#!/usr/bin/env python3
"""Draws the program's icon and writes the five bundle files beside this script:
32x32.png, 128x128.png, 128x128@2x.png, icon.icns and icon.ico. Standard library only."""

import math
import struct
import zlib
from pathlib import Path

HERE = Path(__file__).resolve().parent
SUPERSAMPLE = 4


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def coverage_rounded_square(x, y, radius):
    """1 inside a rounded square spanning [0.06, 0.94] of the unit square, else 0."""
    lo, hi = 0.06, 0.94
    cx = min(max(x, lo + radius), hi - radius)
    cy = min(max(y, lo + radius), hi - radius)
    return 1.0 if (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2 and lo <= x <= hi and lo <= y <= hi else 0.0


def shade(x, y):
    """Colour (r, g, b, a) in 0..1 of the unit-square point (x, y), y downwards."""
    if not coverage_rounded_square(x, y, 0.2):
        return (0.0, 0.0, 0.0, 0.0)
    # Night-blue tile with a soft diagonal glow.
    colour = mix((0.03, 0.07, 0.15), (0.10, 0.16, 0.36), max(0.0, 1.0 - (x + y) / 1.6))
    # A glowing orb: the cartridge's art waiting inside.
    dx, dy = x - 0.5, y - 0.54
    d = math.hypot(dx, dy)
    if d < 0.27:
        t = d / 0.27
        colour = mix((0.55, 0.95, 0.85), (0.08, 0.55, 0.62), t ** 1.5)
        hx, hy = x - 0.42, y - 0.45
        if math.hypot(hx, hy) < 0.07:
            colour = mix(colour, (1.0, 1.0, 1.0), 0.8)
    elif d < 0.3:
        colour = mix(colour, (0.70, 1.0, 0.92), 0.6)
    # A small diamond spark above the orb.
    if abs(x - 0.5) + abs(y - 0.17) < 0.075:
        colour = (1.0, 0.86, 0.45)
    return (*colour, 1.0)


def render(size):
    rows = []
    n = SUPERSAMPLE
    for py in range(size):
        row = bytearray()
        for px in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(n):
                for sx in range(n):
                    r, g, b, a = shade((px + (sx + 0.5) / n) / size, (py + (sy + 0.5) / n) / size)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            alpha = acc[3] / (n * n)
            if alpha > 0:
                rgb = [min(255, round(255 * c / acc[3])) for c in acc[:3]]
            else:
                rgb = [0, 0, 0]
            row += bytes(rgb + [round(255 * alpha)])
        rows.append(bytes(row))
    return rows


def png(size):
    raw = b"".join(b"\x00" + row for row in render(size))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def ico(images):
    """ICO with PNG-compressed 32-bit entries."""
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    body = b""
    for size, data in images:
        dim = 0 if size >= 256 else size
        out += struct.pack("<BBBBHHII", dim, dim, 0, 0, 1, 32, len(data), offset + len(body))
        body += data
    return out + body


def icns(entries):
    body = b"".join(kind + struct.pack(">I", 8 + len(data)) + data for kind, data in entries)
    return b"icns" + struct.pack(">I", 8 + len(body)) + body


def main():
    sizes = {s: png(s) for s in (16, 24, 32, 48, 64, 128, 256)}
    (HERE / "32x32.png").write_bytes(sizes[32])
    (HERE / "128x128.png").write_bytes(sizes[128])
    (HERE / "128x128@2x.png").write_bytes(sizes[256])
    (HERE / "icon.icns").write_bytes(icns([(b"icp5", sizes[32]), (b"ic07", sizes[128]), (b"ic08", sizes[256])]))
    (HERE / "icon.ico").write_bytes(ico([(s, sizes[s]) for s in (16, 24, 32, 48, 64, 256)]))


if __name__ == "__main__":
    main()
