#!/usr/bin/env python3
"""Writes the mode-switch cell's 36 frame images (four parts in nine looks).

The images are committed; run this again only to change their look:
    python3 Widgets/resources/make_frame_images.py Widgets/resources/images
Plain PNG through zlib, so nothing beyond the standard library is needed.
"""
import os
import struct
import sys
import zlib

HEIGHT = 26
CAP_WIDTH = 5
# The frame is drawn between these rows (the cell's hit rectangle spans
# rows 3..21 from the top); the rest stays transparent.
TOP, BOTTOM = 3, 22

# Fill colours at the top and bottom of the frame, and the border colour.
LOOKS = {
    "normal_blue": ((120, 170, 235), (40, 100, 200), (20, 60, 140)),
    "normal_graphite": ((175, 185, 195), (110, 120, 135), (70, 78, 90)),
    "normal_off": ((250, 250, 250), (215, 215, 215), (130, 130, 130)),
    "pressed_blue": ((70, 120, 200), (20, 70, 160), (10, 40, 110)),
    "pressed_graphite": ((130, 140, 155), (80, 90, 105), (50, 56, 66)),
    "pressed_off": ((200, 200, 200), (165, 165, 165), (100, 100, 100)),
    "disabled_on": ((190, 205, 225), (160, 180, 210), (150, 160, 180)),
    "disabled_off": ((245, 245, 245), (235, 235, 235), (190, 190, 190)),
    "inactive": ((215, 215, 220), (185, 185, 192), (140, 140, 145)),
}

PART_WIDTHS = {"first": CAP_WIDTH, "middle": 1, "last": CAP_WIDTH, "separator": 1}


def mix(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def pixel(part, look, x, y, width):
    top, bottom, border = LOOKS[look]
    if y < TOP or y > BOTTOM:
        return (0, 0, 0, 0)
    if part == "separator":
        return border + (255,)
    # Rounded outer corners on the end caps.
    edge = x if part == "first" else width - 1 - x
    if part in ("first", "last"):
        corner = min(y - TOP, BOTTOM - y)
        if edge + corner < 2:
            return (0, 0, 0, 0)
        if edge == 0 or (edge + corner == 2):
            return border + (255,)
    if y == TOP or y == BOTTOM:
        return border + (255,)
    return mix(top, bottom, (y - TOP) / (BOTTOM - TOP)) + (255,)


def png(width, height, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(v for p in row for v in p) for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def main(folder):
    os.makedirs(folder, exist_ok=True)
    for part, width in PART_WIDTHS.items():
        for look in LOOKS:
            rows = [[pixel(part, look, x, y, width) for x in range(width)] for y in range(HEIGHT)]
            name = "ModeSwitchCell_%s_%s.png" % (part, look)
            with open(os.path.join(folder, name), "wb") as f:
                f.write(png(width, HEIGHT, rows))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "images"))
