#!/usr/bin/env python3
"""Writes the hole skins: content/skins/holeSkins.json (records, looks, perks) and one card
picture per skin, content/ui/skins/<UID>.png (the hole seen from above with its rim).

Run from anywhere: python3 tools/skins/make_hole_skins.py

A look is what the renderer's rim shader and the hole's trim effect understand:
  ring, ring2   the rim's two colours
  pattern       solid | stripes | dots | checker | gradient | zigzag | double | spiral
  count         how many repeats of the pattern run round the rim
  rim           rim width, times the default
  wall          the inner wall's top colour (the well fades to black below it)
  trim          none | sparkle | embers | bubbles | petals | snow  (particles over the rim)
  trimColor     the trim particles' colour
The drawing below follows the shader's pattern functions, so a card shows the rim the
player will see.
"""

import json
import math
import os
import struct
import zlib

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT_JSON = os.path.join(ROOT, "content", "skins", "holeSkins.json")
OUT_ICONS = os.path.join(ROOT, "content", "ui", "skins")
OUT_WEAPONS = os.path.join(ROOT, "content", "skins", "weaponSkins.json")
VERSION = 1.0

LEVEL, GEMS, ADS, PLAYS = 0, 1, 2, 3
TABS = ["COMMON", "RARE", "EPIC"]


def skin(uid, name, tab, kind, look, perks=None, cost=0, level=0, start_level=0, ads=0, plays=0,
         start_play=1, owned=False, hacker=False, vip=False):
    perks = perks or {}
    return {
        "UID": uid,
        "name": name,
        "tab": tab,
        "record": {
            "itemType": kind,
            "isUnlocked": owned,
            "UID": uid,
            "unlocksAtLevel": level,
            "unlockStartsFromLevel": start_level,
            "unlockCost": cost,
            "RVsWatched": 0,
            "RVsNeededToUnlock": ads,
            "playsToUnlock": plays,
            "unlockStartsFromPlay": start_play,
            "version": VERSION,
        },
        "perks": {
            "sizePerk": perks.get("size", 0),
            "powerPerk": perks.get("power", 0),
            "timerPerk": perks.get("timer", 0),
            "speedPerk": perks.get("speed", 0),
        },
        "canBeRVBased": hacker,
        "isUnlockedForVIP": vip,
        "look": look,
        "icon": "ui/skins/%s.png" % uid,
    }


def look(ring, ring2=None, pattern="solid", count=0, rim=1.0, wall=None, trim="none", trim_color=None):
    return {
        "ring": ring,
        "ring2": ring2 or ring,
        "pattern": pattern,
        "count": count,
        "rim": rim,
        "wall": wall or "#17132A",
        "trim": trim,
        "trimColor": trim_color or ring,
    }


SKINS = [
    # Common: earned by playing.
    skin("HoleSkin_Classic", "Classic", 0, LEVEL, look("#1A94FF"), owned=True, level=-1),
    skin("HoleSkin_Ocean", "Ocean", 0, LEVEL, look("#12C6D9", "#0A6FB8", "gradient", 2, wall="#0C2E44"),
         {"speed": 0.02}, level=2, start_level=0),
    skin("HoleSkin_Lime", "Lime", 0, PLAYS, look("#7BE33B", "#2E9E2A", "stripes", 12), {"timer": 2},
         plays=3),
    skin("HoleSkin_Sunset", "Sunset", 0, LEVEL, look("#FF8A3C", "#FF3C7A", "stripes", 8, 1.2, "#3A1420"),
         {"power": 5}, level=5, start_level=2),
    skin("HoleSkin_Bubblegum", "Bubblegum", 0, PLAYS, look("#FF7BD1", "#FFFFFF", "dots", 14, trim="bubbles",
                                                          trim_color="#FFC2EC"), {"speed": 0.02}, plays=6,
         start_play=4),
    skin("HoleSkin_Mint", "Mint Check", 0, LEVEL, look("#5FE3B5", "#E8FFF6", "checker", 16), {"timer": 3},
         level=9, start_level=5),
    skin("HoleSkin_Lava", "Lava", 0, LEVEL, look("#FF4A1C", "#FFC02E", "zigzag", 10, 1.3, "#40100A", "embers",
                                              "#FF9A2E"), {"power": 8}, level=14, start_level=9),
    skin("HoleSkin_Frost", "Frost", 0, PLAYS, look("#BFEFFF", "#5AB8FF", "double", 0, 1.2, "#1C3350", "snow",
                                                 "#FFFFFF"), {"timer": 4}, plays=10, start_play=7),
    # Rare: bought with gems.
    skin("HoleSkin_Tiger", "Tiger", 1, GEMS, look("#FFB21C", "#1E1A14", "stripes", 18, 1.2), {"power": 10},
         cost=40),
    skin("HoleSkin_Galaxy", "Galaxy", 1, GEMS, look("#7A3CFF", "#21D4FF", "gradient", 3, 1.2, "#1A0F3A",
                                                  "sparkle", "#E6DCFF"), {"speed": 0.04}, cost=60),
    skin("HoleSkin_Candy", "Candy", 1, GEMS, look("#FF4F6D", "#FFFFFF", "spiral", 10, 1.2), {"timer": 5},
         cost=50),
    skin("HoleSkin_Gold", "Gold", 1, GEMS, look("#FFD23C", "#C48A12", "double", 0, 1.4, "#3A2A08", "sparkle",
                                              "#FFF3B0"), {"power": 15}, cost=120),
    skin("HoleSkin_Toxic", "Toxic", 1, GEMS, look("#9BFF2E", "#2A3A10", "dots", 10, 1.2, "#16240A", "bubbles",
                                                "#C8FF6A"), {"size": 0.01}, cost=80),
    skin("HoleSkin_Blossom", "Blossom", 1, GEMS, look("#FFB7D5", "#FF6FA8", "checker", 12, 1.1, "#3A1428",
                                                    "petals", "#FFD6E8"), {"timer": 5, "speed": 0.02},
         cost=90),
    skin("HoleSkin_Hacker", "Hacker", 1, GEMS, look("#2EFF7A", "#062A12", "zigzag", 20, 1.2, "#04140A",
                                                  "sparkle", "#7BFFAE"), {"power": 12}, cost=150,
         ads=3, hacker=True),
    skin("HoleSkin_Electric", "Electric", 1, GEMS, look("#2EC8FF", "#FFF23C", "zigzag", 14, 1.3, "#0A1C33",
                                                      "sparkle", "#FFF6A0"), {"speed": 0.05}, cost=100),
    # Epic: watch ads (and one for VIP players).
    skin("HoleSkin_Rainbow", "Rainbow", 2, ADS, look("#FF3C3C", "#3C7BFF", "gradient", 6, 1.3, trim="sparkle",
                                                   trim_color="#FFFFFF"), {"power": 10, "timer": 3}, ads=3),
    skin("HoleSkin_Fire", "Fire", 2, ADS, look("#FF5A1C", "#FFE03C", "spiral", 14, 1.4, "#3A0C04", "embers",
                                             "#FFB23C"), {"power": 15}, ads=3),
    skin("HoleSkin_Neon", "Neon", 2, ADS, look("#FF2EC8", "#2EFFF0", "double", 0, 1.4, "#1A0830", "sparkle",
                                             "#FF9AF0"), {"speed": 0.05}, ads=4),
    skin("HoleSkin_Pearl", "Pearl", 2, ADS, look("#F4F0FF", "#C9B8FF", "dots", 18, 1.1, "#2A2440", "bubbles",
                                               "#FFFFFF"), {"size": 0.01}, ads=2),
    skin("HoleSkin_Honey", "Honey", 2, ADS, look("#FFC21C", "#8A4A0A", "checker", 10, 1.2, "#2A1806"),
         {"timer": 6}, ads=3),
    skin("HoleSkin_Aurora", "Aurora", 2, ADS, look("#3CFFB0", "#A05AFF", "gradient", 4, 1.3, "#0A1A2A", "snow",
                                                 "#C8FFEA"), {"timer": 4, "speed": 0.03}, ads=5),
    skin("HoleSkin_Royal", "Royal", 2, GEMS, look("#8A3CFF", "#FFD23C", "stripes", 16, 1.4, "#1C0A3A",
                                                "sparkle", "#FFE98A"), {"power": 20, "timer": 5}, cost=500,
         vip=True),
    skin("HoleSkin_Void", "Void", 2, ADS, look("#3A3A4A", "#B0B0C8", "spiral", 8, 1.3, "#000000", "snow",
                                             "#9A9AB8"), {"size": 0.015, "power": 5}, ads=6),
]


# --- weapon skin cards ---------------------------------------------------------------------
# Three cards per weapon kind: the default look is owned, the second look is bought with gems,
# the crazy look is earned with ads (a few kinds sell it for 3 gems instead while marked).

WEAPON_KINDS = ["Bullet", "ShotgunShell", "Shuriken", "Grenade", "CherryBomb", "Pistol", "Landmine", "Uzi",
                "JerryCan", "C4", "Nuke", "Tank", "Jet"]
TEMPORARILY_GEM_BASED = {"Shuriken", "Landmine"}


def weapon_sets():
    sets = []
    for k, kind in enumerate(WEAPON_KINDS):
        base = {"RVsWatched": 0, "unlocksAtLevel": 0, "unlockStartsFromLevel": 0, "playsToUnlock": 0,
                "unlockStartsFromPlay": 0, "version": VERSION}
        cards = [
            dict(base, itemType=LEVEL, isUnlocked=True, UID="WeaponSkin_%s_Default" % kind, unlocksAtLevel=-1,
                 unlockCost=0, RVsNeededToUnlock=0),
            dict(base, itemType=GEMS, isUnlocked=False, UID="WeaponSkin_%s_Realistic" % kind,
                 unlockCost=20 + 10 * k, RVsNeededToUnlock=0),
            dict(base, itemType=ADS, isUnlocked=False, UID="WeaponSkin_%s_Crazy" % kind, unlockCost=0,
                 RVsNeededToUnlock=2 + k // 5),
        ]
        sets.append({"weapon": kind, "KEY_ACTIVE_ITEM": "WeaponSkin_%s" % kind, "cards": cards,
                     "isTemporarilyGemBased": [False, False, kind in TEMPORARILY_GEM_BASED],
                     "isUnlockedForVIP": [False, True, True]})
    return sets


# --- card pictures --------------------------------------------------------------------------


def hex_rgb(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def pattern_mix(pattern, count, u, v):
    """0..1 share of ring2 at angle share u (0..1 round the rim) and width share v (0..1)."""
    n = max(count, 1)
    if pattern == "stripes":
        return 1.0 if (u * n) % 1.0 < 0.5 else 0.0
    if pattern == "dots":
        cu = ((u * n) % 1.0) - 0.5
        cv = v - 0.5
        return 1.0 if cu * cu * 4 + cv * cv * 4 < 0.45 else 0.0
    if pattern == "checker":
        a = int(u * n) % 2
        b = 1 if v > 0.5 else 0
        return float(a ^ b)
    if pattern == "gradient":
        return 0.5 + 0.5 * math.sin(u * n * 2 * math.pi)
    if pattern == "zigzag":
        edge = 0.5 + 0.35 * (abs(((u * n) % 1.0) * 2 - 1) * 2 - 1)
        return 1.0 if v > edge else 0.0
    if pattern == "double":
        return 1.0 if 0.38 < v < 0.62 else 0.0
    if pattern == "spiral":
        return 1.0 if ((u * n + v * 0.8) % 1.0) < 0.5 else 0.0
    return 0.0


TRIM_DOTS = {"sparkle": 10, "embers": 12, "bubbles": 9, "petals": 9, "snow": 12}


def draw_card(l, size=192, ss=2):
    ring, ring2 = hex_rgb(l["ring"]), hex_rgb(l["ring2"])
    wall = hex_rgb(l["wall"])
    trim = hex_rgb(l["trimColor"])
    ground = (0.93, 0.96, 1.0)
    n = size * ss
    c = n / 2.0
    r_hole = n * 0.27
    r_ring = r_hole + n * 0.085 * l["rim"]
    # Trim particles sit on a circle just outside the rim, at fixed angles.
    dots = []
    k = TRIM_DOTS.get(l["trim"], 0)
    for i in range(k):
        a = 2 * math.pi * (i + 0.3 * (i % 2)) / max(k, 1)
        rr = r_ring + n * (0.05 + 0.035 * ((i * 7) % 3))
        dots.append((c + math.cos(a) * rr, c + math.sin(a) * rr, n * (0.018 + 0.008 * (i % 3))))
    rows = []
    for py in range(size):
        row = bytearray([0])
        for px in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(ss):
                for sx in range(ss):
                    x = px * ss + sx + 0.5
                    y = py * ss + sy + 0.5
                    dx, dy = x - c, y - c
                    d = math.hypot(dx, dy)
                    col, a = None, 0.0
                    if d < n * 0.48:
                        col, a = ground, 1.0
                        # a soft shadow round the rim
                        if r_ring <= d < r_ring + n * 0.03:
                            col = mix(ground, (0.7, 0.74, 0.82), 1 - (d - r_ring) / (n * 0.03))
                    if d < r_hole:
                        t = min(1.0, d / r_hole)
                        col = mix((0.0, 0.0, 0.02), wall, t ** 3)
                    elif d < r_ring:
                        u = (math.atan2(dx, -dy) / (2 * math.pi)) % 1.0
                        v = (d - r_hole) / (r_ring - r_hole)
                        m = pattern_mix(l["pattern"], l["count"], u, v)
                        col = mix(ring, ring2, m)
                        shade = 0.85 + 0.3 * (1 - abs(v - 0.5) * 2)
                        col = tuple(min(1.0, ch * shade) for ch in col)
                    for (qx, qy, qr) in dots:
                        if (x - qx) ** 2 + (y - qy) ** 2 < qr * qr:
                            col, a = trim, 1.0
                    if col is not None:
                        acc[0] += col[0] * a
                        acc[1] += col[1] * a
                        acc[2] += col[2] * a
                        acc[3] += a
            s = float(ss * ss)
            alpha = acc[3] / s
            if alpha > 0:
                row += bytes(int(min(255, acc[i] / acc[3] * 255 + 0.5)) for i in range(3))
            else:
                row += b"\x00\x00\x00"
            row.append(int(alpha * 255 + 0.5))
        rows.append(bytes(row))
    return size, size, b"".join(rows)


def write_png(path, w, h, raw):
    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def perk_text(p):
    parts = []
    if p["sizePerk"]:
        parts.append("+%d%% SIZE" % round(p["sizePerk"] * 100 / 0.12))
    if p["powerPerk"]:
        parts.append("+%d%% POWER" % p["powerPerk"])
    if p["timerPerk"]:
        parts.append("+%ds TIME" % p["timerPerk"])
    if p["speedPerk"]:
        parts.append("+%d%% SPEED" % round(p["speedPerk"] * 1000 / 3.5))
    return ", ".join(parts)


def main():
    uids = [s["UID"] for s in SKINS]
    assert len(uids) == len(set(uids)), "duplicate skin UID"
    looks = {json.dumps(s["look"], sort_keys=True) for s in SKINS}
    assert len(looks) == len(SKINS), "two skins share a look"
    for s in SKINS:
        s["perkDescription"] = perk_text(s["perks"])
        s["perkDescription_Fuel"] = s["perkDescription"].replace("TIME", "FUEL")
    os.makedirs(os.path.dirname(OUT_JSON), exist_ok=True)
    os.makedirs(OUT_ICONS, exist_ok=True)
    with open(OUT_JSON, "w") as f:
        json.dump({"version": VERSION, "tabs": TABS, "skins": SKINS}, f, indent=1)
        f.write("\n")
    with open(OUT_WEAPONS, "w") as f:
        json.dump({"version": VERSION, "sets": weapon_sets()}, f, indent=1)
        f.write("\n")
    for s in SKINS:
        w, h, raw = draw_card(s["look"])
        write_png(os.path.join(OUT_ICONS, s["UID"] + ".png"), w, h, raw)
    print("wrote %d skins to %s and their cards to %s" % (len(SKINS), OUT_JSON, OUT_ICONS))


if __name__ == "__main__":
    main()
