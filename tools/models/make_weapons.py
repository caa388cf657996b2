#!/usr/bin/env python3
"""Writes content/weapons/weapons.json: the thirteen weapon kinds with their values, ground
footprints and three skin models (default, realistic, crazy) built from primitive parts.

Run from anywhere: python3 tools/models/make_weapons.py
Then render the icons with the weapon_icons tool (see tools/models/README.md).

Model conventions: world units, Y up, the model rests on y = 0 and is centred on the Y
axis. Primitives are centred on their own origin (cylinders, cones and capsules stand on
the Y axis; a torus lies in the XZ plane; an extrusion runs along Z). A model may be drawn
upright and laid down with its "transform".
"""

import json
import math
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "content", "weapons", "weapons.json")


def r3(v):
    return [round(x, 4) for x in v]


def part(shape, color, at=(0, 0, 0), rot=None, scale=None, emissive=None, **dims):
    p = {"shape": shape}
    for k, v in dims.items():
        if isinstance(v, (list, tuple)):
            v = [r3(x) if isinstance(x, (list, tuple)) else round(x, 4) for x in v]
        elif isinstance(v, float):
            v = round(v, 4)
        p[k] = v
    p["at"] = r3(at)
    if rot and any(rot):
        p["rot"] = r3(rot)
    if scale is not None:
        p["scale"] = round(scale, 4) if isinstance(scale, (int, float)) else r3(scale)
    p["color"] = color
    if emissive:
        p["emissive"] = emissive
    return p


def box(size, color, at, **kw):
    return part("box", color, at, size=list(size), **kw)


def rbox(size, radius, color, at, **kw):
    return part("roundedBox", color, at, size=list(size), radius=radius, **kw)


def cyl(radius, height, color, at, **kw):
    return part("cylinder", color, at, radius=radius, height=height, **kw)


def cone(radius, height, color, at, **kw):
    return part("cone", color, at, radius=radius, height=height, **kw)


def sphere(radius, color, at, **kw):
    return part("sphere", color, at, radius=radius, **kw)


def capsule(radius, height, color, at, **kw):
    return part("capsule", color, at, radius=radius, height=height, **kw)


def torus(radius, minor, color, at, **kw):
    return part("torus", color, at, radius=radius, minor=minor, **kw)


def extrude(outline, depth, color, at, bevel=0.0, **kw):
    return part("extrude", color, at, outline=[list(p) for p in outline], depth=depth, bevel=bevel, **kw)


def lathe(profile, color, at, **kw):
    return part("lathe", color, at, profile=[list(p) for p in profile], **kw)


def star(points, radius, inner, depth, color, at, bevel=0.0, **kw):
    return part("star", color, at, points=points, radius=radius, inner=inner, depth=depth, bevel=bevel, **kw)


def model(parts, at=(0, 0, 0), rot=(0, 0, 0), scale=1.0):
    m = {"parts": parts}
    if any(at) or any(rot) or scale != 1.0:
        m["transform"] = {"at": r3(at), "rot": r3(rot), "scale": scale}
    return m


# Candy colours for the crazy looks.
PINK, CYAN, LIME, YELLOW, PURPLE, ORANGE, WHITE = "#FF5FA2", "#3FE0E8", "#9BFF4A", "#FFE14A", "#A46BFF", "#FF9A3C", "#FFFFFF"
GLOW_PINK, GLOW_CYAN, GLOW_LIME, GLOW_YELLOW = "#FF7FC0", "#7FF6FF", "#C8FF80", "#FFF080"


def rings(y0, y1, n, radius, minor, colors, **kw):
    """Stripes round an upright shape: n thin rings between two heights."""
    out = []
    for i in range(n):
        y = y0 + (y1 - y0) * (i + 0.5) / n
        out.append(torus(radius, minor, colors[i % len(colors)], (0, y, 0), **kw))
    return out


def glitter(points, colors, size=0.03):
    """Little glowing specks."""
    return [sphere(size, colors[i % len(colors)], p, emissive=colors[i % len(colors)], segments=6)
            for i, p in enumerate(points)]


# ----------------------------------------------------------------------------- weapons

def bullet(skin):
    if skin == "default":
        brass, rim, tip = "#E8B84A", "#C2922E", "#D0703C"
    elif skin == "realistic":
        brass, rim, tip = "#B8955A", "#8F7240", "#A4583A"
    else:
        brass, rim, tip = PINK, PURPLE, LIME
    p = [
        cyl(0.14, 0.05, rim, (0, 0.025, 0), segments=18),
        cyl(0.13, 0.42, brass, (0, 0.26, 0), segments=18),
        lathe([(0.0, 0.0), (0.13, 0.0), (0.125, 0.08), (0.105, 0.16), (0.07, 0.23), (0.0, 0.27)], tip,
              (0, 0.47, 0), segments=18),
    ]
    if skin == "realistic":
        p.append(torus(0.128, 0.012, "#6E5630", (0, 0.085, 0), segments=18))
        p.append(torus(0.129, 0.008, "#6E4A30", (0, 0.44, 0), segments=18))
    elif skin == "crazy":
        p += rings(0.1, 0.44, 3, 0.131, 0.018, [CYAN, YELLOW], segments=18)
        p[2]["emissive"] = GLOW_LIME
    return model(p)


def shotgun_shell(skin):
    if skin == "default":
        hull, brass, crimp = "#E8413C", "#E8B84A", "#B82E2A"
    elif skin == "realistic":
        hull, brass, crimp = "#9A2E26", "#B08D50", "#7A241E"
    else:
        hull, brass, crimp = CYAN, YELLOW, PINK
    p = [
        cyl(0.19, 0.04, brass, (0, 0.02, 0), segments=18),
        cyl(0.18, 0.2, brass, (0, 0.12, 0), segments=18),
        cyl(0.17, 0.56, hull, (0, 0.5, 0), segments=18),
        lathe([(0.17, 0.0), (0.15, 0.03), (0.0, 0.04)], crimp, (0, 0.78, 0), segments=18),
    ]
    if skin == "default":
        p.append(torus(0.172, 0.012, "#C2922E", (0, 0.22, 0), segments=18))
    elif skin == "realistic":
        p.append(torus(0.172, 0.01, "#7E6538", (0, 0.22, 0), segments=18))
        p += rings(0.3, 0.7, 4, 0.171, 0.006, ["#842820"], segments=18)
        p.append(cyl(0.045, 0.01, "#C8B07A", (0, 0.0, 0), segments=10))
    else:
        p += rings(0.28, 0.74, 3, 0.172, 0.025, [PINK, WHITE, PURPLE], segments=18)
        p[1]["emissive"] = GLOW_YELLOW
    return model(p)


def shuriken(skin):
    if skin == "default":
        steel, hub, edge = "#C4CDD8", "#4A4F58", "#E8EEF4"
    elif skin == "realistic":
        steel, hub, edge = "#6F7780", "#3A3D42", "#A9B0B8"
    else:
        steel, hub, edge = PURPLE, PINK, YELLOW
    p = [
        star(4, 0.5, 0.15, 0.08, steel, (0, 0.06, 0), bevel=0.025, rot=(90, 0, 0)),
        cyl(0.1, 0.11, hub, (0, 0.06, 0), segments=14),
        cyl(0.045, 0.12, "#1E2024", (0, 0.065, 0), segments=10),
    ]
    if skin == "default":
        p.append(star(4, 0.3, 0.11, 0.09, edge, (0, 0.06, 0), rot=(90, 45, 0)))
    elif skin == "realistic":
        p.append(torus(0.13, 0.015, "#8E969E", (0, 0.1, 0), segments=14))
        for i in range(4):
            a = math.radians(45 + 90 * i)
            p.append(cyl(0.025, 0.1, "#2E3136", (0.24 * math.cos(a), 0.06, 0.24 * math.sin(a)), segments=8))
    else:
        p.append(star(4, 0.32, 0.12, 0.1, edge, (0, 0.06, 0), rot=(90, 45, 0), emissive=GLOW_YELLOW))
        p += glitter([(0.3, 0.11, 0.0), (-0.3, 0.11, 0.0), (0.0, 0.11, 0.3), (0.0, 0.11, -0.3)], [GLOW_CYAN, GLOW_PINK])
    return model(p)


def grenade(skin):
    if skin == "default":
        body, rib, metal, pin = "#748A3C", "#5C6E2E", "#9AA0A8", "#D8DDE2"
    elif skin == "realistic":
        body, rib, metal, pin = "#4F5A34", "#3E4728", "#777B80", "#B8BCC0"
    else:
        body, rib, metal, pin = LIME, PINK, CYAN, YELLOW
    cy = 0.54
    p = [sphere(0.45, body, (0, cy, 0), scale=(1, 1.1, 1), segments=18)]
    # Ribs: three rings round and two over the top make the pineapple grid.
    for y, r in ((cy - 0.24, 0.39), (cy, 0.455), (cy + 0.24, 0.39)):
        p.append(torus(r, 0.03, rib, (0, y, 0), segments=20))
    for yaw in (0, 60, 120):
        p.append(torus(0.46, 0.028, rib, (0, cy, 0), rot=(90, yaw, 0), scale=(1, 1, 1.1), segments=24))
    pin = torus(0.1, 0.022, pin, (-0.2, 1.1, 0), rot=(90, 0, 0), segments=14)
    p += [
        cyl(0.15, 0.2, metal, (0, 1.02, 0), segments=14),
        cyl(0.1, 0.08, metal, (0, 1.15, 0), segments=12),
        box((0.1, 0.5, 0.09), metal, (0.2, 0.86, 0), rot=(0, 0, -18)),
        pin,
    ]
    if skin == "realistic":
        p.append(cyl(0.03, 0.1, "#5E6266", (-0.08, 1.1, 0), rot=(0, 0, 90), segments=8))
    elif skin == "crazy":
        pin["emissive"] = GLOW_YELLOW
        p += glitter([(0.3, 0.8, 0.25), (-0.32, 0.4, 0.22), (0.1, 0.6, -0.42), (-0.2, 0.75, -0.3), (0.38, 0.35, -0.1)],
                     [GLOW_YELLOW, GLOW_CYAN], size=0.04)
    return model(p)


def cherry_bomb(skin):
    if skin == "default":
        ball, cap, fuse, spark = "#E33A30", "#3C3F46", "#E2CFA0", "#FFB030"
    elif skin == "realistic":
        ball, cap, fuse, spark = "#2A2C30", "#55585E", "#B49A6A", "#FF8A20"
    else:
        ball, cap, fuse, spark = PINK, YELLOW, CYAN, GLOW_LIME
    p = [
        sphere(0.5, ball, (0, 0.5, 0), segments=20),
        cyl(0.12, 0.12, cap, (0, 1.02, 0), segments=12),
        capsule(0.035, 0.42, fuse, (0.07, 1.22, 0), rot=(0, 0, -22), segments=8),
        sphere(0.085, spark, (0.155, 1.42, 0), emissive=spark, segments=10),
    ]
    if skin == "default":
        p.append(sphere(0.1, "#FFD8D0", (-0.22, 0.78, 0.28), scale=(1, 0.7, 1), segments=10))
    elif skin == "realistic":
        p.append(torus(0.5, 0.02, "#3A3C40", (0, 0.5, 0), segments=24))
    else:
        p += rings(0.2, 0.8, 3, 0.47, 0.035, [WHITE, PURPLE, CYAN], segments=24)
        p[-2]["radius"] = 0.5
        p[-3]["radius"] = 0.4
        p[-1]["radius"] = 0.4
    return model(p)


def pistol(skin):
    if skin == "default":
        frame, slide, grip, dark = "#2B2D33", "#8E949E", "#2B2D33", "#1A1B1F"
    elif skin == "realistic":
        frame, slide, grip, dark = "#303236", "#4A4D52", "#5A4232", "#1C1D20"
    else:
        frame, slide, grip, dark = PURPLE, YELLOW, PINK, CYAN
    # Drawn upright (barrel along +X, grip down), then laid on its side.
    p = [
        box((1.5, 0.32, 0.3), slide, (0.05, 0.16, 0)),
        box((1.3, 0.15, 0.26), frame, (0.0, -0.07, 0)),
        box((0.4, 0.82, 0.28), grip, (-0.46, -0.46, 0), rot=(0, 0, -12)),
        torus(0.15, 0.035, frame, (-0.08, -0.22, 0), rot=(90, 0, 0), segments=14),
        box((0.05, 0.14, 0.08), dark, (-0.1, -0.2, 0), rot=(0, 0, 15)),
        cyl(0.065, 0.12, dark, (0.84, 0.16, 0), rot=(0, 0, 90), segments=12),
        box((0.06, 0.07, 0.08), dark, (0.72, 0.355, 0)),
        box((0.1, 0.07, 0.14), dark, (-0.62, 0.355, 0)),
    ]
    for i in range(4):
        p.append(box((0.025, 0.3, 0.31), dark, (-0.58 + 0.06 * i, 0.16, 0)))
    if skin == "realistic":
        p.append(box((0.3, 0.6, 0.3), "#6E523E", (-0.46, -0.5, 0), rot=(0, 0, -12)))
        p.append(cyl(0.03, 0.31, "#8A8E94", (-0.3, 0.2, 0), rot=(90, 0, 0), segments=8))
    elif skin == "crazy":
        p.append(box((0.42, 0.08, 0.3), CYAN, (-0.5, -0.3, 0), rot=(0, 0, -12)))
        p.append(box((0.42, 0.08, 0.3), CYAN, (-0.53, -0.55, 0), rot=(0, 0, -12)))
        p.append(box((1.2, 0.05, 0.31), PINK, (0.1, 0.2, 0), emissive=GLOW_PINK))
    return model(p, at=(-0.1, 0.194, 0.32), rot=(90, 0, 0), scale=1.25)


def landmine(skin):
    if skin == "default":
        body, ring, button, bolt = "#748A3C", "#5C6E2E", "#E8413C", "#3C4020"
    elif skin == "realistic":
        body, ring, button, bolt = "#545C3A", "#434A2C", "#8C2E26", "#2E3120"
    else:
        body, ring, button, bolt = PURPLE, CYAN, YELLOW, PINK
    p = [
        lathe([(0.0, 0.0), (1.0, 0.0), (1.03, 0.07), (0.98, 0.2), (0.78, 0.3), (0.3, 0.33), (0.0, 0.33)], body,
              (0, 0, 0), segments=28),
        torus(0.55, 0.045, ring, (0, 0.32, 0), segments=28),
        cyl(0.24, 0.1, ring, (0, 0.37, 0), segments=18),
        cyl(0.18, 0.1, button, (0, 0.45, 0), segments=18),
    ]
    for i in range(6):
        a = math.radians(60 * i + 30)
        p.append(cyl(0.05, 0.06, bolt, (0.78 * math.cos(a), 0.3, 0.78 * math.sin(a)), segments=8))
    if skin == "realistic":
        p.append(torus(0.99, 0.025, "#3A4026", (0, 0.12, 0), segments=28))
        p.append(box((0.3, 0.05, 0.08), "#2A2C20", (0.5, 0.3, 0.55), rot=(0, 40, 0)))
    elif skin == "crazy":
        p[3]["emissive"] = GLOW_YELLOW
        p += rings(0.08, 0.2, 2, 1.0, 0.03, [LIME, PINK], segments=28)
        p += glitter([(0.4, 0.33, 0.2), (-0.35, 0.33, -0.3), (0.1, 0.33, -0.42), (-0.45, 0.33, 0.3)],
                     [GLOW_CYAN, GLOW_PINK], size=0.05)
    return model(p)


def uzi(skin):
    if skin == "default":
        body, dark, mag, metal = "#4A4E57", "#2B2D33", "#26282D", "#8E949E"
    elif skin == "realistic":
        body, dark, mag, metal = "#3A3D42", "#232427", "#1E1F22", "#5E6268"
    else:
        body, dark, mag, metal = LIME, PURPLE, PINK, YELLOW
    p = [
        box((1.6, 0.42, 0.34), body, (0, 0.21, 0)),
        box((1.5, 0.08, 0.3), dark, (0.02, 0.46, 0)),
        cyl(0.075, 0.55, dark, (1.05, 0.26, 0), rot=(0, 0, 90), segments=12),
        box((0.32, 0.7, 0.3), dark, (0.05, -0.35, 0), rot=(0, 0, -6)),
        box((0.24, 0.8, 0.26), mag, (0.12, -1.05, 0), rot=(0, 0, -6)),
        torus(0.14, 0.03, dark, (0.38, -0.15, 0), rot=(90, 0, 0), segments=12),
        box((0.9, 0.06, 0.06), metal, (-1.2, 0.3, 0.1)),
        box((0.9, 0.06, 0.06), metal, (-1.2, 0.3, -0.1)),
        box((0.07, 0.45, 0.26), metal, (-1.62, 0.1, 0)),
        cyl(0.05, 0.12, metal, (-0.3, 0.52, 0), segments=8),
    ]
    if skin == "realistic":
        for i in range(5):
            p.append(box((0.06, 0.2, 0.35), "#2C2E32", (0.3 + 0.12 * i, 0.22, 0)))
        p.append(box((0.26, 0.04, 0.27), "#4A4C50", (0.12, -1.44, 0)))
    elif skin == "crazy":
        for i in range(3):
            p.append(box((0.25, 0.1, 0.27), [CYAN, YELLOW, WHITE][i], (0.12 + 0.02 * i, -0.8 - 0.25 * i, 0),
                         rot=(0, 0, -6)))
        p.append(box((1.55, 0.06, 0.35), CYAN, (0, 0.1, 0), emissive=GLOW_CYAN))
    return model(p, at=(0.17, 0.17, 0.44), rot=(90, 0, 0))


def jerry_can(skin):
    if skin == "default":
        body, emboss, handle, cap = "#D8322C", "#B02620", "#B02620", "#2B2D33"
    elif skin == "realistic":
        body, emboss, handle, cap = "#4E5A36", "#3E482A", "#3E482A", "#6A6E70"
    else:
        body, emboss, handle, cap = ORANGE, PINK, PURPLE, LIME
    p = [
        rbox((1.8, 2.0, 0.9), 0.14, body, (0, 1.0, 0)),
        box((0.12, 1.9, 0.06), emboss, (0.0, 1.0, 0.45), rot=(0, 0, 28)),
        box((0.12, 1.9, 0.06), emboss, (0.0, 1.0, 0.45), rot=(0, 0, -28)),
        box((0.12, 1.9, 0.06), emboss, (0.0, 1.0, -0.45), rot=(0, 0, 28)),
        box((0.12, 1.9, 0.06), emboss, (0.0, 1.0, -0.45), rot=(0, 0, -28)),
        box((0.14, 0.32, 0.18), handle, (-0.55, 2.12, 0)),
        box((0.14, 0.32, 0.18), handle, (-0.05, 2.12, 0)),
        box((0.14, 0.32, 0.18), handle, (0.45, 2.12, 0)),
        rbox((1.16, 0.14, 0.2), 0.06, handle, (-0.05, 2.3, 0)),
        cyl(0.16, 0.3, body, (0.72, 2.1, 0), rot=(0, 0, -35), segments=12),
        cyl(0.19, 0.12, cap, (0.83, 2.25, 0), rot=(0, 0, -35), segments=12),
    ]
    if skin == "realistic":
        p.append(box((1.82, 0.05, 0.92), "#3A4428", (0, 0.25, 0)))
        p.append(box((1.82, 0.05, 0.92), "#3A4428", (0, 1.75, 0)))
    elif skin == "crazy":
        for i, c in enumerate([YELLOW, CYAN, WHITE]):
            p.append(box((1.84, 0.12, 0.94), c, (0, 0.45 + 0.55 * i, 0)))
        p[10]["emissive"] = GLOW_LIME
    return model(p, scale=1.12)


def c4(skin):
    if skin == "default":
        block, tape, timer, screen = "#F28C28", "#5A5E66", "#2B2D33", "#FF3A30"
    elif skin == "realistic":
        block, tape, timer, screen = "#D8CFA8", "#4A4E54", "#202226", "#E02020"
    else:
        block, tape, timer, screen = PINK, CYAN, PURPLE, GLOW_LIME
    p = [
        rbox((3.2, 0.66, 1.8), 0.1, block, (0, 0.33, 0)),
        box((0.3, 0.7, 1.84), tape, (-0.95, 0.35, 0)),
        box((0.3, 0.7, 1.84), tape, (0.95, 0.35, 0)),
        rbox((0.95, 0.26, 0.62), 0.05, timer, (0, 0.78, 0)),
        box((0.62, 0.04, 0.3), screen, (0, 0.92, 0.05), emissive=screen),
        cyl(0.05, 0.06, "#F7D038", (0.34, 0.92, -0.2), segments=8),
        capsule(0.04, 0.95, "#E8413C", (0.62, 0.72, 0.3), rot=(0, 25, 72), segments=8),
        capsule(0.04, 0.95, "#3C7CE8", (-0.62, 0.72, 0.3), rot=(0, -25, -72), segments=8),
        capsule(0.04, 0.8, "#F7D038", (0.5, 0.72, -0.35), rot=(0, -30, 75), segments=8),
    ]
    if skin == "realistic":
        for x in (-0.5, 0.0, 0.5):
            p.append(box((0.02, 0.67, 1.81), "#B8AE88", (x, 0.33, 0)))
        p.append(box((0.5, 0.02, 0.5), "#8A8468", (-0.5, 0.67, -0.4)))
    elif skin == "crazy":
        for x, c in ((-1.4, YELLOW), (-0.45, LIME), (0.45, YELLOW), (1.4, LIME)):
            p.append(box((0.18, 0.67, 1.81), c, (x, 0.33, 0)))
        p += glitter([(1.2, 0.67, 0.6), (-1.3, 0.67, -0.5), (0.6, 0.67, -0.7), (-0.7, 0.67, 0.7)],
                     [GLOW_YELLOW, GLOW_CYAN], size=0.06)
    return model(p, scale=1.15)


def nuke(skin):
    if skin == "default":
        shell, band, fin, nose = "#F7D038", "#26282D", "#26282D", "#F7D038"
    elif skin == "realistic":
        shell, band, fin, nose = "#6E7468", "#3A3D38", "#555A52", "#5E6458"
    else:
        shell, band, fin, nose = PINK, YELLOW, CYAN, PURPLE
    # Drawn nose-up along Y, then laid along X resting on its fins.
    body = [(0.0, -1.5), (0.32, -1.5), (0.55, -1.2), (0.74, -0.55), (0.8, 0.2), (0.75, 0.9), (0.56, 1.4),
            (0.3, 1.7), (0.0, 1.82)]
    p = [
        lathe(body, shell, (0, 0, 0), segments=24),
        cyl(0.805, 0.28, band, (0, -0.1, 0), segments=24),
        cyl(0.79, 0.2, band, (0, 0.6, 0), segments=24),
        box((0.06, 0.75, 0.9), fin, (0, -1.45, 0.55)),
        box((0.06, 0.75, 0.9), fin, (0, -1.45, -0.55)),
        box((0.9, 0.75, 0.06), fin, (0.55, -1.45, 0)),
        box((0.9, 0.75, 0.06), fin, (-0.55, -1.45, 0)),
        torus(0.98, 0.06, fin, (0, -1.7, 0), segments=24),
        cyl(0.08, 0.12, nose, (0, 1.84, 0), segments=10),
    ]
    if skin == "default":
        # Radiation trefoil on the side: three blades round a dot.
        for i in range(3):
            a = 90 + 120 * i
            c, sn = math.cos(math.radians(a)), math.sin(math.radians(a))
            p.append(box((0.05, 0.2, 0.16), band, (0.78, 0.3 + 0.17 * sn, 0.17 * c), rot=(-a + 90, 0, 0)))
        p.append(cyl(0.06, 0.06, band, (0.8, 0.3, 0), rot=(0, 0, 90), segments=10))
    elif skin == "realistic":
        p.append(cyl(0.81, 0.04, "#2E302C", (0, 1.1, 0), segments=24))
        p.append(box((0.04, 0.3, 0.6), "#E8E0C0", (0.8, 0.3, 0)))
    else:
        for y, c in ((-0.8, CYAN), (0.3, PURPLE), (1.15, LIME)):
            p.append(cyl(0.8, 0.14, c, (0, y, 0), segments=24))
        p.append(sphere(0.12, GLOW_YELLOW, (0, 1.86, 0), emissive=GLOW_YELLOW, segments=10))
    return model(p, at=(0, 1.196, 0), rot=(0, 0, -90), scale=1.15)


def tank(skin):
    if skin == "default":
        hull, turret, track, wheel, barrel = "#5AA64A", "#6CBA58", "#34383A", "#4A4E52", "#4E9240"
    elif skin == "realistic":
        hull, turret, track, wheel, barrel = "#5A6238", "#646C40", "#2A2C2A", "#3A3C38", "#50582F"
    else:
        hull, turret, track, wheel, barrel = PINK, YELLOW, PURPLE, CYAN, LIME
    p = [
        box((4.4, 0.55, 0.7), track, (0, 0.38, 1.35)),
        box((4.4, 0.55, 0.7), track, (0, 0.38, -1.35)),
        box((4.2, 0.7, 2.5), hull, (0, 0.95, 0)),
        box((1.0, 0.5, 2.5), hull, (2.2, 0.9, 0), rot=(0, 0, 35)),
        box((0.8, 0.5, 2.5), hull, (-2.15, 0.9, 0), rot=(0, 0, -30)),
        rbox((2.1, 0.72, 1.9), 0.25, turret, (-0.3, 1.62, 0)),
        cyl(0.13, 2.5, barrel, (1.95, 1.66, 0), rot=(0, 0, 90), segments=12),
        cyl(0.19, 0.35, barrel, (3.1, 1.66, 0), rot=(0, 0, 90), segments=12),
        cyl(0.36, 0.12, turret, (-0.7, 2.02, 0.35), segments=14),
    ]
    for x in (-1.6, -0.8, 0.0, 0.8, 1.6):
        for z in (1.35, -1.35):
            p.append(cyl(0.3, 0.74, wheel, (x, 0.38, z), rot=(90, 0, 0), segments=12))
    for z in (1.35, -1.35):
        p.append(cyl(0.28, 0.74, wheel, (2.15, 0.42, z), rot=(90, 0, 0), segments=12))
        p.append(cyl(0.28, 0.74, wheel, (-2.15, 0.42, z), rot=(90, 0, 0), segments=12))
    if skin == "default":
        p.append(box((0.6, 0.06, 0.6), "#F7F2E0", (-0.3, 1.99, -0.4), rot=(0, 45, 0)))
    elif skin == "realistic":
        for x, z, s in ((-1.2, 0.6, 0.7), (0.9, -0.7, 0.9), (-0.2, 0.2, 0.5)):
            p.append(box((s, 0.02, s * 0.6), "#3E4428", (x, 1.31, z), rot=(0, 30, 0)))
        p.append(cyl(0.04, 0.9, "#2A2C26", (-1.1, 2.4, -0.5), segments=6))
        p.append(box((1.0, 0.35, 0.5), "#4E5532", (-1.6, 1.45, 0)))
    else:
        for x, c in ((-1.2, CYAN), (0.0, PURPLE), (1.2, CYAN)):
            p.append(box((0.3, 0.72, 2.52), c, (x, 0.95, 0)))
        p.append(sphere(0.14, GLOW_YELLOW, (3.3, 1.66, 0), emissive=GLOW_YELLOW, segments=10))
        p += glitter([(-0.6, 1.99, -0.5), (0.2, 1.99, 0.6), (-1.0, 1.99, 0.5)], [GLOW_CYAN, GLOW_PINK], size=0.08)
    return model(p, at=(-0.33, -0.08, 0))


def jet(skin):
    if skin == "default":
        body, wing, dark, glass = "#A9B4C0", "#95A1AE", "#5A626C", "#6EC6FF"
    elif skin == "realistic":
        body, wing, dark, glass = "#7A8590", "#6C7680", "#3E444A", "#3A6A8A"
    else:
        body, wing, dark, glass = CYAN, PINK, PURPLE, YELLOW
    y = 0.95
    right_wing = [(1.2, 0.35), (-0.9, 2.9), (-1.8, 2.9), (-1.4, 0.35)]
    left_wing = [(x, -z) for x, z in reversed(right_wing)]
    right_tail = [(-2.5, 0.3), (-3.2, 1.25), (-3.7, 1.25), (-3.5, 0.3)]
    left_tail = [(x, -z) for x, z in reversed(right_tail)]
    fin = [(-2.3, 0.0), (-3.3, 1.45), (-3.8, 1.45), (-3.6, 0.0)]
    p = [
        capsule(0.5, 6.2, body, (-0.3, y, 0), rot=(0, 0, 90), segments=16),
        cone(0.46, 1.1, dark, (3.2, y, 0), rot=(0, 0, -90), segments=16),
        sphere(0.42, glass, (1.6, y + 0.38, 0), scale=(1.9, 0.85, 0.9), segments=14),
        extrude(right_wing, 0.12, wing, (0, y - 0.1, 0), bevel=0.03, rot=(-90, 0, 0)),
        extrude(left_wing, 0.12, wing, (0, y - 0.1, 0), bevel=0.03, rot=(-90, 0, 0)),
        extrude(right_tail, 0.08, wing, (0, y + 0.05, 0), rot=(-90, 0, 0)),
        extrude(left_tail, 0.08, wing, (0, y + 0.05, 0), rot=(-90, 0, 0)),
        extrude(fin, 0.1, wing, (0, y + 0.3, 0), bevel=0.02),
        cyl(0.42, 0.35, dark, (-3.55, y, 0), rot=(0, 0, 90), segments=16),
        box((0.12, 0.55, 0.3), dark, (-0.2, y - 0.6, 0)),
    ]
    if skin == "default":
        p.append(box((0.5, 0.03, 0.5), "#E8413C", (-1.2, y - 0.01, 2.0), rot=(0, 45, 0)))
        p.append(box((0.5, 0.03, 0.5), "#E8413C", (-1.2, y - 0.01, -2.0), rot=(0, 45, 0)))
    elif skin == "realistic":
        for z in (1.6, -1.6):
            p.append(capsule(0.1, 1.0, "#D8DCE0", (-0.4, y - 0.25, z), rot=(0, 0, 90), segments=8))
        p.append(box((1.2, 0.04, 0.9), "#6A747E", (-0.8, y + 0.47, 0)))
    else:
        for x, c in ((0.5, YELLOW), (-0.7, LIME), (-1.9, YELLOW)):
            p.append(cyl(0.505, 0.3, c, (x, y, 0), rot=(0, 0, 90), segments=16))
        p.append(cyl(0.3, 0.1, GLOW_YELLOW, (-3.75, y, 0), rot=(0, 0, 90), emissive="#FFB040", segments=14))
        p += glitter([(-1.0, y + 0.1, 2.2), (-1.3, y + 0.1, -2.4), (-0.2, y + 0.1, 1.2), (-0.4, y + 0.1, -1.3)],
                     [GLOW_PINK, GLOW_CYAN], size=0.09)
    return model(p, at=(0, -0.075, 0))


# --------------------------------------------------------------------------- catalogue

# kind, name, builder, CollectibleScore, collectibleCoinsValue, bonusScore, footprint radius
# (half the longest side), ground radius (circle round the Y axis holding the outline), height,
# minHoleSize, mass, new-item-sizes factor, battle pose (at, rot, scale). The sizes are measured
# from the built models (weapon_icons prints them); the tests hold them to it.
KINDS = [
    (0, "Bullet", bullet, 2, 1, 10, 0.37, 0.15, 0.74, 0.12, 0.1, 1.0, ((0.25, 1.05, 0.35), (90, 0, 0), 0.8)),
    (1, "ShotgunShell", shotgun_shell, 3, 1, 12, 0.41, 0.2, 0.82, 0.12, 0.15, 1.0, ((0.25, 1.05, 0.35), (90, 0, 0), 0.8)),
    (2, "Shuriken", shuriken, 4, 2, 15, 0.5, 0.5, 0.12, 0.12, 0.2, 0.73, ((0.3, 1.2, 0.3), (0, 0, 90), 0.7)),
    (3, "Grenade", grenade, 6, 2, 20, 0.63, 0.49, 1.26, 0.16, 0.6, 0.78, ((0.3, 1.15, 0.2), (0, 0, 0), 0.5)),
    (4, "CherryBomb", cherry_bomb, 8, 3, 22, 0.71, 0.54, 1.42, 0.16, 0.6, 0.8, ((0.3, 1.15, 0.2), (0, 0, 0), 0.5)),
    (5, "Pistol", pistol, 12, 4, 30, 1.03, 1.24, 0.38, 0.25, 1.0, 0.645, ((0.25, 1.2, 0.55), (-90, -90, 0), 0.45)),
    (6, "Landmine", landmine, 15, 5, 35, 1.03, 1.03, 0.5, 0.25, 1.5, 0.58, ((0.0, 1.0, 0.6), (60, 0, 0), 0.35)),
    (7, "Uzi", uzi, 20, 6, 45, 1.49, 1.68, 0.34, 0.35, 2.0, 0.6, ((0.25, 1.2, 0.55), (-90, -90, 0), 0.4)),
    (8, "JerryCan", jerry_can, 25, 7, 50, 1.34, 1.15, 2.69, 0.35, 3.0, 0.7, ((0.45, 0.5, 0.1), (0, 90, 0), 0.3)),
    (9, "C4", c4, 35, 9, 60, 1.84, 2.07, 1.08, 0.43, 4.0, 0.85, ((0.0, 1.1, 0.5), (60, 0, 0), 0.3)),
    (10, "Nuke", nuke, 50, 12, 80, 2.14, 2.39, 2.4, 0.51, 6.0, 0.975, ((0.0, 1.6, 0.3), (0, 90, 0), 0.3)),
    (11, "Tank", tank, 80, 18, 120, 2.95, 3.28, 2.1, 0.67, 20.0, 1.0, ((0.0, 1.8, 0.0), (0, 90, 0), 0.22)),
    (12, "Jet", jet, 120, 25, 150, 3.78, 3.91, 2.62, 0.83, 15.0, 1.0, ((0.0, 1.9, 0.0), (0, 90, 0), 0.2)),
]


def clean(obj):
    """Drops None values left by the skin tweaks."""
    if isinstance(obj, dict):
        return {k: clean(v) for k, v in obj.items() if v is not None}
    if isinstance(obj, list):
        return [clean(v) for v in obj]
    return obj


def main():
    weapons = []
    for kind, name, build, score, coins, bonus, radius, ground, height, min_hole, mass, factor, pose in KINDS:
        weapons.append({
            "kind": kind,
            "type": name,
            "level": kind + 1,
            "CollectibleScore": score,
            "killPower": float(score),
            "collectibleCoinsValue": coins,
            "bonusScore": bonus,
            "isBonusItem": False,
            "minHoleSizeForMagnet": min_hole,
            "powerTextName": "PowerTextBig" if kind >= 10 else "PowerText",
            "skinPowerPerk": [0, 5, 10],
            "footprint": {"radius": radius, "groundRadius": ground, "height": height, "minHoleSize": min_hole},
            "mass": mass,
            "newItemsSizeFactor": factor,
            "battlePose": {"at": list(pose[0]), "rot": list(pose[1]), "scale": pose[2]},
            "skins": {s: build(s) for s in ("default", "realistic", "crazy")},
        })
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, "w") as f:
        json.dump(clean({"weapons": weapons}), f, indent=1)
        f.write("\n")
    print("wrote", os.path.relpath(OUT, ROOT), "with", len(weapons), "weapons")


if __name__ == "__main__":
    main()
