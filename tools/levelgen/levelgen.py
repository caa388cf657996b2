#!/usr/bin/env python3
"""Writes every level layout and the tables derived from them:

  content/levelPatterns/Level_<n>.json            the ordinary levels
  content/levelPatterns Shapes/Level_<n>.json     the same weapons arranged into shapes
  content/levelPatterns Slower/Level_<n>.json     a gentler progression with later unlocks
  content/LevelPatternsSlide/Level_<n>.json       levels for a hole that keeps its size upgrades
  content/LevelPatternsNewItemsSizes/Level_<n>.json  denser levels for the smaller item sizes
  content/Bonus Level Patterns/<name>.json        bonus fields
  content/tables/*.json                           unlock lists, bonus sets, scene values, rewards

Deterministic: the same script writes the same bytes. Run: python3 tools/levelgen/levelgen.py
The layout format is described in content/levels/README.md, the tables in content/tables/README.md.
"""

import json
import math
import os
import random

from font import LETTERS
from seeds import TUTORIAL

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
CONTENT = os.path.join(ROOT, "content")

with open(os.path.join(CONTENT, "weapons", "weapons.json")) as f:
    CATALOGUE = {w["kind"]: w for w in json.load(f)["weapons"]}
SCORE = {k: w["CollectibleScore"] for k, w in CATALOGUE.items()}
MIN_HOLE = {k: w["footprint"]["minHoleSize"] for k, w in CATALOGUE.items()}
RADIUS = {k: w["footprint"]["groundRadius"] for k, w in CATALOGUE.items()}
NEW_SIZE = {k: w["newItemsSizeFactor"] for k, w in CATALOGUE.items()}

# Hole growth, as the hole controller runs it (requirements already scaled by 1.4).
UPGRADE_SCALES = [0.12, 0.16, 0.25, 0.35]
SIZE_UP_SCALE = 0.08
REQUIREMENT = [16, 56, 84, 117, 154, 196, 238, 280, 322, 364]
HOLE_RADIUS_PER_SIZE = 5.0
DEFAULT_TIMER = 30
# A level is won with this much of the default timer left (seconds), asking this percent of what
# the simulated average player gathers by then: the real hole, its physics and a real player
# gather less than the simulation's straight runs.
WIN_MARGIN = 3
REQUIRED_SHARE = 70
# What the game's autoplay bot gathered on each layout with the margin left, measured in the game
# itself by `balance_levels all "" <folder> <file>` (tests/game); a level asks at most this percent
# of it.
MEASURED_SHARE = 92
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "measured_reach.json")) as _f:
    MEASURED_REACH = json.load(_f)
# Metres from the hole's start to the nearest item's edge: the largest opening a level starts
# with (0.16 x 5 m) and a margin.
START_CLEAR = 1.2

FOLDERS = {
    "base": "levelPatterns",
    "shapes": "levelPatterns Shapes",
    "slower": "levelPatterns Slower",
    "slide": "LevelPatternsSlide",
    "newsizes": "LevelPatternsNewItemsSizes",
}
BONUS_FOLDER = "Bonus Level Patterns"

# ------------------------------------------------------------------------ unlock lists

def unlock_list(length, schedule):
    out = [-1] * length
    for index, kind in schedule.items():
        out[index] = kind
    return out


# Ordinary index -> weapon unlocked at that level's end.
DEFAULT_SCHEDULE = {0: 2, 1: 3, 3: 4, 5: 5, 7: 6, 9: 7, 12: 8, 15: 9, 19: 10, 24: 11, 29: 12}
SLOWER_SCHEDULE = {0: 2, 2: 3, 5: 4, 8: 5, 11: 6, 14: 7, 18: 8, 22: 9, 27: 10, 33: 11, 40: 12}
SLIDE_SCHEDULE = {0: 2, 1: 3, 2: 4, 4: 5, 6: 6, 8: 7, 10: 8, 13: 9, 16: 10, 20: 11, 24: 12}
UNLOCKS = {
    "unlock_default": unlock_list(41, DEFAULT_SCHEDULE),
    "unlock_default_new_levels": unlock_list(46, DEFAULT_SCHEDULE),
    "unlock_slide": unlock_list(41, SLIDE_SCHEDULE),
    "unlock_slower": unlock_list(51, SLOWER_SCHEDULE),
    "unlock_slower_new_levels": unlock_list(56, SLOWER_SCHEDULE),
    "unlock_new_item_sizes": unlock_list(41, DEFAULT_SCHEDULE),
}


def available_kinds(n, schedule):
    kinds = {0, 1}
    for index, kind in schedule.items():
        if index < n:
            kinds.add(kind)
    return sorted(kinds)


# --------------------------------------------------------------------------- geometry

def rnd(v):
    return round(v, 2)


class Layout:
    def __init__(self, name, width, depth, shape="rect", corner=0.0, mini=1):
        self.name = name
        self.shape = shape
        self.width, self.depth, self.corner = width, depth, corner
        self.mini = mini
        self.start = (0.0, -depth / 2 + 2.5)
        self.weapons, self.pickups, self.obstacles, self.walls = [], [], [], []
        self.circles = []  # (x, z, r) taken on the ground
        self.scale_of = {}

    # Ground and what blocks it.
    def inside(self, x, z, margin):
        hx, hz = self.width / 2 - margin, self.depth / 2 - margin
        if hx <= 0 or hz <= 0:
            return False
        if self.shape == "circle":
            return x * x + z * z <= hx * hx
        if abs(x) > hx or abs(z) > hz:
            return False
        if self.shape == "roundedRect":
            r = min(self.corner, self.width / 2, self.depth / 2)
            dx, dz = abs(x) - (self.width / 2 - r), abs(z) - (self.depth / 2 - r)
            if dx > 0 and dz > 0:
                rr = r - margin
                return rr > 0 and dx * dx + dz * dz <= rr * rr
        return True

    def blocked(self, x, z, r):
        for o in self.obstacles:
            ox, oz = o["at"]
            if o["shape"] == "cylinder":
                if math.hypot(x - ox, z - oz) < o["radius"] + r:
                    return True
            else:
                a = math.radians(o.get("yaw", 0))
                lx = (x - ox) * math.cos(a) - (z - oz) * math.sin(a)
                lz = (x - ox) * math.sin(a) + (z - oz) * math.cos(a)
                dx = max(abs(lx) - o["size"][0] / 2, 0)
                dz = max(abs(lz) - o["size"][2] / 2, 0)
                if math.hypot(dx, dz) < r:
                    return True
        for w in self.walls:
            (ax, az), (bx, bz) = w["from"], w["to"]
            vx, vz = bx - ax, bz - az
            t = max(0.0, min(1.0, ((x - ax) * vx + (z - az) * vz) / (vx * vx + vz * vz)))
            if math.hypot(x - ax - t * vx, z - az - t * vz) < w["thickness"] / 2 + r:
                return True
        return False

    def free(self, x, z, r, pack=0.9):
        if not self.inside(x, z, r + 0.15) or self.blocked(x, z, r + 0.1):
            return False
        # The hole's start stays clear: nothing lies in or at the edge of its opening.
        if math.hypot(x - self.start[0], z - self.start[1]) < START_CLEAR + r:
            return False
        for cx, cz, cr in self.circles:
            if (x - cx) ** 2 + (z - cz) ** 2 < (pack * (r + cr)) ** 2:
                return False
        return True

    def weapon(self, kind, x, z, yaw=0.0, scale=1.0, bonus=False, pack=0.9):
        r = RADIUS[kind] * scale * self.scale_of.get(kind, 1.0)
        if not self.free(x, z, r, pack):
            return False
        self.circles.append((x, z, r))
        w = {"kind": kind, "at": [rnd(x), rnd(z)]}
        yaw = round(yaw % 360, 1)
        if yaw:
            w["yaw"] = yaw
        if scale != 1.0:
            w["scale"] = rnd(scale)
        if bonus:
            w["bonus"] = True
        self.weapons.append(w)
        return True

    def pickup(self, kind, x, z, letter=None):
        if not self.free(x, z, 0.6):
            return False
        self.circles.append((x, z, 0.6))
        p = {"type": kind, "at": [rnd(x), rnd(z)]}
        if letter:
            p["letter"] = letter
        self.pickups.append(p)
        return True

    def box(self, x, z, sx, sy, sz, yaw=0.0, color=None):
        o = {"shape": "box", "at": [rnd(x), rnd(z)], "size": [rnd(sx), rnd(sy), rnd(sz)]}
        if yaw:
            o["yaw"] = rnd(yaw)
        if color:
            o["color"] = color
        self.obstacles.append(o)

    def pillar(self, x, z, radius, height, color=None):
        o = {"shape": "cylinder", "at": [rnd(x), rnd(z)], "radius": rnd(radius), "height": rnd(height)}
        if color:
            o["color"] = color
        self.obstacles.append(o)

    def wall(self, x0, z0, x1, z1, thickness=0.5, height=1.0):
        self.walls.append({"from": [rnd(x0), rnd(z0)], "to": [rnd(x1), rnd(z1)], "thickness": thickness,
                           "height": height})

    def to_json(self):
        ground = {"shape": self.shape}
        if self.shape == "circle":
            ground["radius"] = rnd(self.width / 2)
        else:
            ground["size"] = [rnd(self.width), rnd(self.depth)]
        if self.shape == "roundedRect":
            ground["cornerRadius"] = rnd(self.corner)
        doc = {"name": self.name, "origin": [0, 0, 0], "miniSizeUpgrade": self.mini, "ground": ground,
               "holeStart": [rnd(self.start[0]), rnd(self.start[1])]}
        if self.walls:
            doc["walls"] = self.walls
        if self.obstacles:
            doc["obstacles"] = self.obstacles
        doc["weapons"] = self.weapons
        if self.pickups:
            doc["pickups"] = self.pickups
        return doc


# ------------------------------------------------------------------------- formations
# Each returns (x, z, yaw) points; the layout drops the ones that do not fit.

def f_rows(cx, cz, w, h, n, spacing):
    cols = max(1, int(w / spacing))
    rows = max(1, math.ceil(n / cols))
    pts = []
    for r in range(rows):
        for c in range(cols):
            x = cx - (cols - 1) * spacing / 2 + c * spacing + (spacing / 2 if r % 2 else 0)
            pts.append((x, cz - (rows - 1) * spacing / 2 + r * spacing, 0))
    return pts


def f_ring(cx, cz, radius, n, phase=0.0):
    return [(cx + radius * math.cos(phase + 2 * math.pi * i / n), cz + radius * math.sin(phase + 2 * math.pi * i / n),
             -math.degrees(phase + 2 * math.pi * i / n)) for i in range(n)]


def f_rings(cx, cz, radius, n, spacing):
    pts, r = [(cx, cz, 0)], spacing
    while len(pts) < n * 2 and r <= radius:
        count = max(6, int(2 * math.pi * r / spacing))
        pts += f_ring(cx, cz, r, count, phase=r)
        r += spacing
    return pts


def f_spiral(cx, cz, radius, n, spacing):
    pts, a, r = [], 0.0, spacing * 0.6
    while r <= radius and len(pts) < n * 3:
        pts.append((cx + r * math.cos(a), cz + r * math.sin(a), -math.degrees(a)))
        a += spacing / max(r, spacing)
        r += spacing * spacing / (2 * math.pi * max(r, spacing)) * 1.4
    return pts


def f_pile(cx, cz, radius, n, rng):
    return [(cx + radius * math.sqrt(rng.random()) * math.cos(t), cz + radius * math.sqrt(rng.random()) * math.sin(t),
             rng.uniform(0, 360)) for t in (rng.uniform(0, 2 * math.pi) for _ in range(n * 6))]


def f_zigzag(cx, cz, w, h, n, spacing):
    pts, x, z, d = [], cx - w / 2, cz - h / 2, 1
    rows = max(1, int(h / spacing))
    for r in range(rows):
        xs = [cx - w / 2 + i * spacing for i in range(max(1, int(w / spacing)) + 1)]
        for x in (xs if d > 0 else reversed(xs)):
            pts.append((x + math.sin(r) * spacing * 0.3, cz - h / 2 + r * spacing, 90 if d > 0 else 270))
        d = -d
    return pts


def f_word(cx, cz, word, cell):
    pts, glyph_w = [], 6 * cell
    x0 = cx - (len(word) * glyph_w - cell) / 2
    for i, ch in enumerate(word):
        rows = LETTERS.get(ch)
        if not rows:
            continue
        for r, line in enumerate(rows):
            for c, bit in enumerate(line):
                if bit == "#":
                    pts.append((x0 + i * glyph_w + c * cell, cz + (3 - r) * cell, 0))
    return pts


def f_heart(cx, cz, size, n):
    pts = []
    for i in range(n):
        t = 2 * math.pi * i / n
        x = 16 * math.sin(t) ** 3
        z = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
        pts.append((cx + x * size / 32, cz + z * size / 32, -math.degrees(t)))
    return pts


def f_star(cx, cz, outer, n, points=5):
    corners = []
    for i in range(points * 2):
        a = math.pi / 2 + math.pi * i / points
        r = outer if i % 2 == 0 else outer * 0.45
        corners.append((cx + r * math.cos(a), cz + r * math.sin(a)))
    return outline(corners, n)


def outline(corners, n):
    edges = list(zip(corners, corners[1:] + corners[:1]))
    total = sum(math.dist(a, b) for a, b in edges)
    pts = []
    for a, b in edges:
        k = max(1, round(n * math.dist(a, b) / total))
        yaw = -math.degrees(math.atan2(b[1] - a[1], b[0] - a[0]))
        for i in range(k):
            t = i / k
            pts.append((a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, yaw))
    return pts


def f_diamond(cx, cz, size, n):
    return outline([(cx, cz + size), (cx + size * 0.7, cz), (cx, cz - size), (cx - size * 0.7, cz)], n)


def f_arrow(cx, cz, size, n):
    s = size
    return outline([(cx, cz + s), (cx + s * 0.7, cz + s * 0.2), (cx + s * 0.25, cz + s * 0.2), (cx + s * 0.25, cz - s),
                    (cx - s * 0.25, cz - s), (cx - s * 0.25, cz + s * 0.2), (cx - s * 0.7, cz + s * 0.2)], n)


def f_smiley(cx, cz, size, n):
    pts = f_ring(cx, cz, size, max(8, int(n * 0.6)))
    pts += [(cx - size * 0.35, cz + size * 0.3, 0), (cx + size * 0.35, cz + size * 0.3, 0)]
    for i in range(max(4, int(n * 0.3))):
        a = math.pi * (1.15 + 0.7 * i / max(1, int(n * 0.3) - 1))
        pts.append((cx + size * 0.55 * math.cos(a), cz + size * 0.55 * math.sin(a), 0))
    return pts


WORDS = ["GO", "HI", "WOW", "POW", "ZAP", "BOOM", "YAY", "WIN", "BANG", "FUN", "TOP", "EPIC", "MAX", "HOT", "ACE"]
SHAPES = ["heart", "star", "diamond", "arrow", "smiley", "word"]


def shape_points(shape, cx, cz, size, n, rng, spacing):
    if shape == "heart":
        return f_heart(cx, cz, size * 2, n)
    if shape == "star":
        return f_star(cx, cz, size, n)
    if shape == "diamond":
        return f_diamond(cx, cz, size, n)
    if shape == "arrow":
        return f_arrow(cx, cz, size, n)
    if shape == "smiley":
        return f_smiley(cx, cz, size, n)
    word = rng.choice([w for w in WORDS if len(w) * 6 * spacing <= size * 2.6] or ["GO"])
    return f_word(cx, cz, word, spacing)


# ----------------------------------------------------------------------------- recipes

def cumulative_power(size):
    """Power the hole needs, from the start size, to reach `size`."""
    s, level, power = UPGRADE_SCALES[0], 2, 0
    while s < size - 1e-6:
        power += REQUIREMENT[level - 1] if level <= len(REQUIREMENT) else REQUIREMENT[-1] + 150
        s = UPGRADE_SCALES[level - 1] if level <= len(UPGRADE_SCALES) else s + SIZE_UP_SCALE
        level += 1
    return power


def next_size(size):
    for u in UPGRADE_SCALES:
        if u > size + 1e-6:
            return u
    return size + SIZE_UP_SCALE


def composition(kinds, n, density, rng):
    """Counts per kind: a ladder where each size step holds enough power to climb to the next,
    with the newest weapons as a few prizes at the top."""
    tiers = sorted({MIN_HOLE[k] for k in kinds})
    counts = {}
    for i, tier in enumerate(tiers):
        group = [k for k in kinds if MIN_HOLE[k] == tier]
        top = i + 1 == len(tiers)
        target = tiers[i + 1] if not top else next_size(tier)
        need = (cumulative_power(target) - cumulative_power(tier)) * (1.3 - 0.03 * i) * density
        if top and len(tiers) > 1:
            need *= 0.45  # the prize: a taste of the newest weapons
        # Later levels ask for more of everything in the same time.
        need *= 1.0 + min(n, 40) / 80
        weights = [1.0 + 0.6 * j for j in range(len(group))]
        for k, wgt in zip(group, weights):
            counts[k] = min(MAX_COUNT.get(k, 99), max(2 if top else 3, round(need * wgt / sum(weights) / SCORE[k])))
    return counts


# The giants are prizes for an upgraded hole; a level only holds a few of them.
MAX_COUNT = {9: 10, 10: 7, 11: 3, 12: 2}


def ground_for(counts, rng, n, scale_of):
    area = sum(math.pi * (RADIUS[k] * scale_of.get(k, 1.0)) ** 2 * c for k, c in counts.items())
    side = math.sqrt(area / 0.25)
    width = max(10.0, min(30.0, round(side / 1.35)))
    depth = max(16.0, min(54.0, round(area / 0.25 / width)))
    styles = ["rect", "rect", "roundedRect", "rect", "circle" if n % 10 == 5 else "roundedRect"]
    shape = styles[n % len(styles)]
    if shape == "circle":
        d = max(width, round(math.sqrt(area / 0.2 / math.pi) * 2))
        return shape, d, d, 0.0
    return shape, width, depth, (3.0 if shape == "roundedRect" else 0.0)


def add_obstacles(lay, n, rng):
    style = n % 6 if n > 1 else -1
    hx, hz = lay.width / 2, lay.depth / 2
    if style == 1:  # pillars
        for x, z in ((-hx * 0.5, 0), (hx * 0.5, hz * 0.2), (0, hz * 0.55)):
            lay.pillar(x, z, 0.8 + 0.1 * (n % 3), 2.0)
    elif style == 2:  # a divider down the middle with a gap
        lay.wall(0, -hz * 0.15, 0, hz * 0.6, 0.6, 1.2)
    elif style == 3:  # corner blocks
        for sx, sz in ((-1, 1), (1, 1)):
            lay.box(sx * (hx - 1.6), sz * (hz - 1.6), 2.2, 1.4, 2.2, yaw=45)
    elif style == 4 and lay.shape != "circle":  # lanes
        lay.wall(-hx * 0.45, -hz * 0.2, -hx * 0.45, hz * 0.45, 0.5, 1.0)
        lay.wall(hx * 0.45, -hz * 0.45, hx * 0.45, hz * 0.2, 0.5, 1.0)
    elif style == 5:  # a ring of short posts
        for i in range(6):
            a = 2 * math.pi * i / 6 + 0.3
            lay.pillar(math.cos(a) * hx * 0.55, math.sin(a) * hz * 0.35 + hz * 0.1, 0.45, 1.2)


def place_group(lay, kind, count, band, style, rng, bonus=False):
    """Puts `count` weapons of one kind into the band (z0, z1) in the given formation."""
    z0, z1 = band
    hx = lay.width / 2 - 0.6
    r = RADIUS[kind] * lay.scale_of.get(kind, 1.0)
    spacing = max(2.2 * r + 0.25, 0.7)
    cx = rng.uniform(-hx * 0.25, hx * 0.25)
    cz = (z0 + z1) / 2
    w, h = 2 * hx * 0.9, max(z1 - z0, spacing)
    size = max(min(hx, h / 2) * 0.9, spacing)
    if style == "rows":
        pts = f_rows(cx * 0.3, cz, w, h, count, spacing)
    elif style == "ring":
        pts = f_rings(cx, cz, size, count, spacing)
    elif style == "spiral":
        pts = f_spiral(cx, cz, size, count, spacing)
    elif style == "zigzag":
        pts = f_zigzag(0, cz, w, h, count, spacing)
    elif style == "pile":
        pts = f_pile(cx, cz, size, count, rng)
    else:
        pts = shape_points(style, cx, cz, size, count, rng, spacing)
    placed = 0
    for x, z, yaw in pts:
        if placed >= count:
            break
        if not -hx <= x <= hx:
            continue
        yaw = yaw if style != "pile" else yaw
        if lay.weapon(kind, x, z, yaw + rng.uniform(-8, 8), bonus=bonus):
            placed += 1
    # What the formation could not hold is scattered in the band, then anywhere.
    for area in ((z0, z1), (-lay.depth / 2, lay.depth / 2)):
        tries = 0
        while placed < count and tries < 400:
            tries += 1
            if lay.weapon(kind, rng.uniform(-hx, hx), rng.uniform(*area), rng.uniform(0, 360), bonus=bonus):
                placed += 1
    return placed


def add_pickups(lay, n, rng):
    hx, hz = lay.width / 2 - 1.2, lay.depth / 2 - 1.2
    spots = []

    def spot(zmin, zmax):
        for _ in range(300):
            x, z = rng.uniform(-hx, hx), rng.uniform(zmin * hz, zmax * hz)
            if lay.free(x, z, 0.9):
                return x, z
        return None

    if n >= 2 and n % 3 == 2:
        spots.append(("key", spot(0.4, 0.95), None))
    if n >= 4 and n % 5 == 4:
        spots.append(("trialSkin", spot(-0.5, 0.2), None))
    if n >= 6 and n % 4 == 2:
        spots.append(("hourglass", spot(0.0, 0.8), None))
    if n >= 5:
        word = WORDS[n % len(WORDS)]
        for i, ch in enumerate(word[:4]):
            spots.append(("letter", spot(-0.6 + 0.4 * i, -0.3 + 0.4 * i), ch))
    for kind, where, letter in spots:
        if where:
            lay.pickup(kind, where[0], where[1], letter)


# The shapes variant lays out the base level's weapons, so both draw the same counts.
VARIANT_SEED = {"base": 0, "shapes": 0, "slower": 101, "slide": 202, "newsizes": 303}
BAND_STYLES_EARLY = ["rows", "rows", "ring", "zigzag", "pile"]
BAND_STYLES_LATE = ["rows", "ring", "spiral", "pile", "zigzag", "word", "star", "heart"]


def ordinary_level(n, variant):
    schedule = {"slower": SLOWER_SCHEDULE, "slide": SLIDE_SCHEDULE}.get(variant, DEFAULT_SCHEDULE)
    rng = random.Random(1000 * n + 7)  # the shapes variant shares the base level's weapons
    kinds = available_kinds(n, schedule)
    density = {"slower": 0.85, "slide": 1.15, "newsizes": 1.2}.get(variant, 1.0)
    counts = composition(kinds, n, density, rng)
    mini = 1 + n // 4 if variant == "slide" else 1
    if variant == "slide":
        # A hole that keeps its size upgrades starts past the first steps: fewer small ones.
        for k in list(counts):
            if MIN_HOLE[k] <= 0.12 and n >= 8:
                counts[k] = max(2, counts[k] // 2)
    scale_of = {k: NEW_SIZE[k] for k in kinds} if variant == "newsizes" else {}
    shape, width, depth, corner = ground_for(counts, rng, n, scale_of)
    lay = Layout("Level_%d" % n, width, depth, shape, corner, mini)
    lay.scale_of = scale_of
    if shape == "circle":
        lay.start = (0.0, -depth / 2 + 3.0)
    layout_rng = random.Random(5000 * n + VARIANT_SEED[variant])
    add_obstacles(lay, n, layout_rng)

    # Bands from the start (-z) to the far end (+z): small weapons first, the prize last.
    order = sorted(counts, key=lambda k: (MIN_HOLE[k], k))
    areas = [counts[k] * (RADIUS[k] * scale_of.get(k, 1.0) + 0.3) ** 2 for k in order]
    z = -lay.depth / 2 + 1.0
    usable = lay.depth - 2.0
    bands = []
    for a in areas:
        h = usable * a / sum(areas)
        bands.append((z, z + h))
        z += h
    styles = BAND_STYLES_EARLY if n < 10 else BAND_STYLES_LATE
    if variant == "shapes":
        styles = SHAPES
    for i, k in enumerate(order):
        style = styles[(n + i * 3) % len(styles)]
        if RADIUS[k] > 1.5 and style in ("word", "spiral", "heart", "star"):
            style = "rows" if variant != "shapes" else "diamond"
        placed = place_group(lay, k, counts[k], bands[i], style, layout_rng)
        if placed < counts[k]:
            print("  %s/%s: placed %d of %d of kind %d" % (variant, lay.name, placed, counts[k], k))
    add_pickups(lay, n, layout_rng)
    return lay


def tutorial_level():
    lay = Layout("Level_0", TUTORIAL["ground"][0], TUTORIAL["ground"][1], "roundedRect", 3.0)
    lay.start = tuple(TUTORIAL["start"])
    for kind, x, z, yaw in TUTORIAL["weapons"]:
        assert lay.weapon(kind, x, z, yaw), ("tutorial weapon does not fit", kind, x, z)
    return lay


# ------------------------------------------------------------------------------- bonus

BONUS_DEFAULT = [
    ("Bonus_0", "rings", [0, 1]), ("Bonus_1", "spiral", [0, 1, 2]), ("Bonus_2", "word:BONUS", [1, 2]),
    ("Bonus_3", "rows", [0, 1, 2, 3]), ("Bonus_4", "heart", [1, 2, 3]), ("Bonus_5", "star", [2, 3, 4]),
    ("Bonus_6", "word:WOW", [1, 3, 4]), ("Bonus_7", "rings", [3, 4, 5]),
]
BONUS_SHAPES = [
    ("BonusShapes_0", "smiley", [0, 1, 2]), ("BonusShapes_1", "arrow", [1, 2]), ("BonusShapes_2", "diamond", [0, 2, 3]),
    ("BonusShapes_3", "heart", [1, 3, 4]), ("BonusShapes_4", "star", [2, 3, 4]), ("BonusShapes_5", "word:YAY", [1, 2, 4]),
    ("BonusShapes_6", "smiley", [3, 4, 5]), ("BonusShapes_7", "word:EPIC", [0, 3, 4, 5]),
]


def bonus_level(name, theme, kinds, index):
    rng = random.Random(777 + index * 31 + len(name))
    lay = Layout(name, 18.0 if theme.startswith("word:") else 16.0, 26.0, "roundedRect", 4.0)
    bands = [(-11.0, -3.0), (-3.0, 5.0), (5.0, 12.0)]
    for i, k in enumerate(kinds):
        band = bands[min(i, len(bands) - 1)] if len(kinds) <= 3 else (-11 + 23 * i / len(kinds), -11 + 23 * (i + 1) / len(kinds))
        r = RADIUS[k]
        spacing = 2.2 * r + 0.3
        cz = (band[0] + band[1]) / 2
        size = min(6.5, (band[1] - band[0]) / 2 + 1.5)
        if theme.startswith("word:"):
            word = theme[5:]
            word_cell = min(max(2 * r + 0.12, 0.45), (lay.width - 2.0) / (len(word) * 6 - 1))
            pts = f_word(0, cz, word, word_cell) if i == 0 else f_rows(0, cz, 13, band[1] - band[0], 40, spacing)
        elif theme == "rings":
            pts = f_rings(0, cz, size, 60, spacing)
        elif theme == "spiral":
            pts = f_spiral(0, cz, size, 60, spacing)
        elif theme == "rows":
            pts = f_rows(0, cz, 13, band[1] - band[0], 60, spacing)
        else:
            pts = shape_points(theme, 0, cz, size, 48, rng, spacing)
            pts += f_rings(0, cz, size * 0.45, 20, spacing)
        placed = 0
        cap = len(pts) if theme.startswith("word:") and i == 0 else 55
        for x, z, yaw in pts:
            if placed >= cap:
                break
            if lay.weapon(k, x, z, yaw, bonus=True, pack=0.95):
                placed += 1
    return lay


# ------------------------------------------------------------------------------ balance

def simulate(lay, start_size=UPGRADE_SCALES[0], seconds=DEFAULT_TIMER, speed=5.0, dt=0.1):
    """An average player: steers straight to the nearest weapon the hole can take."""
    items = [(w["at"][0], w["at"][1], w["kind"]) for w in lay.weapons]
    alive = [True] * len(items)
    x, z = lay.start
    s = start_size
    level = 1 + sum(1 for u in UPGRADE_SCALES if s >= u)
    threshold = 300 * 1.4
    power = total = 0.0
    t = 0.0
    while t < seconds:
        t += dt
        radius = s * HOLE_RADIUS_PER_SIZE
        best, best_d = None, 1e18
        for i, (ix, iz, k) in enumerate(items):
            if alive[i] and MIN_HOLE[k] <= s + 1e-6:
                d = (ix - x) ** 2 + (iz - z) ** 2
                if d < best_d:
                    best, best_d = i, d
        if best is None:
            if all(not a for a in alive):
                break
            continue
        d = math.sqrt(best_d)
        step = min(d, speed * dt)
        if d > 1e-6:
            x += (items[best][0] - x) / d * step
            z += (items[best][1] - z) / d * step
        for i, (ix, iz, k) in enumerate(items):
            if alive[i] and MIN_HOLE[k] <= s + 1e-6 and (ix - x) ** 2 + (iz - z) ** 2 < radius * radius:
                alive[i] = False
                power += SCORE[k]
                total += SCORE[k]
                need = REQUIREMENT[level - 1] if level <= len(REQUIREMENT) else threshold
                if power > need:
                    if level <= len(REQUIREMENT):
                        threshold = need + 150
                    else:
                        threshold += 100 if int(lay.name.split("_")[1]) + 1 <= 7 else 10
                    if level > len(UPGRADE_SCALES):
                        s += SIZE_UP_SCALE
                    else:
                        s = max(s, UPGRADE_SCALES[level - 1])
                    level += 1
                    power = 1
                    speed += 0.1
    return total


def level_power(lay):
    return sum(SCORE[w["kind"]] for w in lay.weapons)


# ------------------------------------------------------------------------------ output

def write_json(path, doc, compact_lists=True):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    text = json.dumps(doc, indent=1, separators=(",", ": "))
    if compact_lists:
        # One weapon, pickup or number list per line keeps the files short and diffable.
        import re
        text = re.sub(r"\[\s+([-\d.,\s]+?)\s+\]", lambda m: "[" + ", ".join(p.strip() for p in m.group(1).split(",")) + "]", text)
        text = re.sub(r"\{\s+(\"kind\"[^{}]*?)\s+\}", lambda m: "{" + " ".join(m.group(1).split()) + "}", text)
        text = re.sub(r"\{\s+(\"type\"[^{}]*?)\s+\}", lambda m: "{" + " ".join(m.group(1).split()) + "}", text)
    with open(path, "w") as f:
        f.write(text + "\n")


def clear_folder(folder):
    path = os.path.join(CONTENT, folder)
    if os.path.isdir(path):
        for name in os.listdir(path):
            if name.endswith(".json"):
                os.remove(os.path.join(path, name))


def main():
    counts = {}
    percents = {}  # pattern index -> required percents of the folders holding it
    for variant, folder in FOLDERS.items():
        clear_folder(folder)
        length = {"base": 46, "shapes": 46, "slower": 56, "slide": 41, "newsizes": 41}[variant]
        for n in range(length):
            lay = tutorial_level() if n == 0 and variant in ("base", "shapes", "slower") else ordinary_level(n, variant)
            if n == 0 and variant == "newsizes":
                lay = tutorial_level()
            write_json(os.path.join(CONTENT, folder, lay.name + ".json"), lay.to_json())
            if n > 0:
                start = UPGRADE_SCALES[0] + (0.02 * (lay.mini - 1) if variant == "slide" else 0)
                # What the average player gathers with the win margin still on the timer.
                reached = simulate(lay, start_size=start, seconds=DEFAULT_TIMER - WIN_MARGIN)
                total = level_power(lay)
                # A layout the average player clears asks 80 %; a bigger one a share of what it gathers.
                pct = 80 if reached >= total else max(20, min(80, int(REQUIRED_SHARE * reached / total)))
                # The game's own bot, measured in the real game, bounds it too (with room to spare).
                measured = MEASURED_REACH.get(folder, {}).get(str(n))
                if measured is not None:
                    pct = max(10, min(pct, int(MEASURED_SHARE * measured / total)))
                percents.setdefault(n, []).append(pct)
        counts[folder] = length
    clear_folder(BONUS_FOLDER)
    for i, (name, theme, kinds) in enumerate(BONUS_DEFAULT + BONUS_SHAPES):
        write_json(os.path.join(CONTENT, BONUS_FOLDER, name + ".json"), bonus_level(name, theme, kinds, i).to_json())
    counts[BONUS_FOLDER] = len(BONUS_DEFAULT) + len(BONUS_SHAPES)

    tables = os.path.join(CONTENT, "tables")
    for name, values in UNLOCKS.items():
        write_json(os.path.join(tables, name + ".json"), {"weaponToUnlockAtEolPerLevel": values})
    write_json(os.path.join(tables, "bonus_default.json"),
               {"bonusLevelNames": [b[0] for b in BONUS_DEFAULT], "exceedStrategy": "Loop",
                "defaultBonusLevelName": BONUS_DEFAULT[0][0]})
    write_json(os.path.join(tables, "bonus_new_shapes.json"),
               {"bonusLevelNames": [b[0] for b in BONUS_SHAPES], "exceedStrategy": "Loop",
                "defaultBonusLevelName": BONUS_SHAPES[0][0]})

    last = max(percents)
    power_required = [min(percents[p]) for p in range(1, last + 1)]
    eol = [min(6, 2 + p // 8) for p in range(1, last + 1)]
    unlock_levels = set(DEFAULT_SCHEDULE)
    rewards = [int(round((120 + 18 * (p - 1)) * (1.5 if (p in unlock_levels) else 1.0), -1)) for p in range(1, last + 1)]
    with open(os.path.join(os.path.dirname(__file__), "tables_seed.json")) as f:
        scene = json.load(f)
    scene["powerRequiredList"] = power_required
    scene["eolSectionData"] = eol
    write_json(os.path.join(tables, "tables.json"), scene)
    write_json(os.path.join(tables, "rewards.json"), {"rewardsList": rewards})
    for folder, c in counts.items():
        print("%-28s %d layouts" % (folder, c))
    print("powerRequiredList", power_required)


if __name__ == "__main__":
    main()
