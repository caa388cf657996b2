#!/usr/bin/env python3
"""Draws layouts from above into a PNG, to look at: preview.py OUT.png LAYOUT.json [...]
Ground in its pastel, obstacles darker, each weapon a disc of its ground radius in its kind's
colour, pickups white, the hole's start black. Several layouts go side by side."""

import json
import math
import os
import struct
import sys
import zlib

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
with open(os.path.join(ROOT, "content", "weapons", "weapons.json")) as f:
    RADIUS = {w["kind"]: w["footprint"]["groundRadius"] for w in json.load(f)["weapons"]}
KIND_COLOURS = [(224, 178, 74), (232, 65, 60), (185, 195, 207), (111, 127, 58), (224, 48, 42), (43, 45, 51),
                (120, 140, 60), (71, 75, 83), (216, 50, 44), (242, 140, 40), (247, 208, 56), (78, 154, 63),
                (167, 177, 189)]
PX = 10  # pixels per world unit


def write_png(path, w, h, rows):
    raw = b"".join(b"\x00" + bytes(r) for r in rows)
    def chunk(t, d):
        return struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xFFFFFFFF)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


def draw(doc, img, ox, oy):
    g = doc["ground"]
    if g["shape"] == "circle":
        gw = gd = 2 * g["radius"]
    else:
        gw, gd = g["size"]

    def to_px(x, z):
        return ox + int((x + gw / 2) * PX), oy + int((gd / 2 - z) * PX)

    def disc(x, z, r, col):
        cx, cy = to_px(x, z)
        rp = max(1, int(r * PX))
        for py in range(cy - rp, cy + rp + 1):
            for px in range(cx - rp, cx + rp + 1):
                if (px - cx) ** 2 + (py - cy) ** 2 <= rp * rp and 0 <= py < len(img) and 0 <= px < len(img[0]) // 3:
                    img[py][px * 3:px * 3 + 3] = col

    for py in range(int(gd * PX)):
        for px in range(int(gw * PX)):
            x, z = px / PX - gw / 2, gd / 2 - py / PX
            inside = x * x + z * z <= (gw / 2) ** 2 if g["shape"] == "circle" else True
            if inside:
                img[oy + py][(ox + px) * 3:(ox + px) * 3 + 3] = (200, 235, 215)
    for o in doc.get("obstacles", []):
        if o["shape"] == "cylinder":
            disc(o["at"][0], o["at"][1], o["radius"], (110, 160, 140))
        else:
            a = math.radians(o.get("yaw", 0))
            sx, sz = o["size"][0] / 2, o["size"][2] / 2
            for i in range(int(sx * 2 * PX) + 1):
                for j in range(int(sz * 2 * PX) + 1):
                    lx, lz = -sx + i / PX, -sz + j / PX
                    x = o["at"][0] + lx * math.cos(a) + lz * math.sin(a)
                    z = o["at"][1] - lx * math.sin(a) + lz * math.cos(a)
                    disc(x, z, 0.06, (110, 160, 140))
    for w in doc.get("walls", []):
        (ax, az), (bx, bz) = w["from"], w["to"]
        n = int(math.hypot(bx - ax, bz - az) * PX) + 1
        for i in range(n + 1):
            disc(ax + (bx - ax) * i / n, az + (bz - az) * i / n, w["thickness"] / 2, (90, 140, 120))
    for w in doc["weapons"]:
        disc(w["at"][0], w["at"][1], RADIUS[w["kind"]] * w.get("scale", 1), KIND_COLOURS[w["kind"]])
    for p in doc.get("pickups", []):
        disc(p["at"][0], p["at"][1], 0.5, (255, 255, 255))
    disc(doc["holeStart"][0], doc["holeStart"][1], 0.6, (20, 20, 30))
    return int(gw * PX), int(gd * PX)


def main():
    out, paths = sys.argv[1], sys.argv[2:]
    docs = [json.load(open(p)) for p in paths]
    sizes = []
    for d in docs:
        g = d["ground"]
        sizes.append((2 * g["radius"],) * 2 if g["shape"] == "circle" else tuple(g["size"]))
    w = sum(int(s[0] * PX) + 10 for s in sizes) + 10
    h = max(int(s[1] * PX) for s in sizes) + 20
    img = [bytearray([60, 60, 70] * w) for _ in range(h)]
    x = 10
    for d, s in zip(docs, sizes):
        draw(d, img, x, 10)
        x += int(s[0] * PX) + 10
    write_png(out, w, h, img)


if __name__ == "__main__":
    main()
