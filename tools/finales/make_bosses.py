#!/usr/bin/env python3
"""Writes content/BossGiant/: the thirteen bosses (Boss_0 .. Boss_12, one per weapon a level
unlocks) and the default boss the other levels get, tinted with the level's rainbow colour.

Run from anywhere: python3 tools/finales/make_bosses.py

Every boss is a stickman giant built from capsules and spheres on one skeleton:

    Hips - Spine - Chest - Head
                   Chest - ArmL - ForearmL, ArmR - ForearmR
    Hips - LegL - ShinL, LegR - ShinR

A bone's parts hang from its joint (limbs point down -y). The boss faces +z. Each design
varies the proportions, the colours and the props it carries (helmet, shield, club, horns,
crown, ...) so the silhouettes differ, and the clips (Land, Idle, Walk, Hit, Kick, Die) are
keyed from the same numbers, so a heavy boss stomps and a thin one strides.
"""

import json
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "content", "BossGiant")


def r(v):
    if isinstance(v, (list, tuple)):
        return [round(x, 4) for x in v]
    return round(v, 4)


def part(shape, color, at, **dims):
    p = {"shape": shape}
    for k, v in dims.items():
        p[k] = r(v)
    p["at"] = r(at)
    p["color"] = color
    return p


def capsule(radius, height, color, at, rot=None):
    p = part("capsule", color, at, radius=radius, height=max(height, 2 * radius))
    if rot:
        p["rot"] = r(rot)
    return p


def sphere(radius, color, at, scale=None):
    p = part("sphere", color, at, radius=radius)
    if scale:
        p["scale"] = r(scale)
    return p


def box(size, color, at, rot=None):
    p = part("roundedBox", color, at, size=list(size), radius=min(size) * 0.2)
    if rot:
        p["rot"] = r(rot)
    return p


def cone(radius, height, color, at, rot=None):
    p = part("cone", color, at, radius=radius, height=height)
    if rot:
        p["rot"] = r(rot)
    return p


def cyl(radius, height, color, at, rot=None):
    p = part("cylinder", color, at, radius=radius, height=height)
    if rot:
        p["rot"] = r(rot)
    return p


# Proportions: leg, torso, arm lengths; limb thickness; head size; shoulder and hip widths.
BASE = dict(leg=1.8, torso=1.6, arm=1.5, limb=0.26, head=0.55, shoulders=0.75, hips=0.32, belly=0.0,
            stride=28, swing=26, bob=0.12, walk=1.0, kick="front")


def design(name, skin, accent, props, **shape):
    d = dict(BASE)
    d.update(shape)
    d.update(name=name, skin=skin, accent=accent, props=props)
    return d


# One per weapon kind a level unlocks, then the default one.
DESIGNS = [
    design("Brawler", "#E0564A", "#2B2B3A", ["headband", "gloves"]),
    design("Gunner", "#D98A3A", "#3A3A46", ["helmet", "bandolier"], limb=0.28),
    design("Ninja", "#4A4F63", "#D93A4A", ["mask", "blade"], limb=0.2, leg=2.0, stride=36, walk=0.8, head=0.5),
    design("Grenadier", "#6E8A3A", "#3D4A22", ["helmet", "backpack"], limb=0.32, belly=0.2, stride=22),
    design("Bomber", "#E05C8A", "#2A1E2E", ["horns", "bomb"], head=0.7, torso=1.4, stride=24),
    design("Sheriff", "#B07A4A", "#3A2A1E", ["hat", "gun"], leg=2.0, limb=0.24),
    design("Sapper", "#8A8A5A", "#C23A2A", ["helmet", "shield"], limb=0.3, shoulders=0.85, stride=20),
    design("Trooper", "#5A6E8A", "#22222E", ["visor", "gun"], limb=0.27, arm=1.6),
    design("Stoker", "#C2402E", "#3A3A3A", ["mask", "can"], belly=0.35, limb=0.34, stride=18, walk=1.2, bob=0.2),
    design("Demolisher", "#E07A2A", "#333340", ["helmet", "club"], shoulders=0.95, limb=0.36, arm=1.8,
           stride=20, walk=1.15, kick="stomp"),
    design("Overlord", "#E8C83A", "#22222A", ["crown", "cape"], leg=2.1, torso=1.9, limb=0.3, head=0.65,
           walk=1.1),
    design("Tankman", "#4E7A3A", "#2A3A22", ["helmet", "shield", "backpack"], limb=0.4, shoulders=1.05,
           belly=0.3, stride=16, walk=1.3, bob=0.22, kick="stomp"),
    design("Ace", "#8A96A8", "#E8E8F0", ["goggles", "wings"], leg=2.1, limb=0.24, arm=1.7, stride=34,
           walk=0.85),
]
DEFAULT = design("Giant", "#F2F2F2", "#3A3A48", ["horns"], limb=0.3, belly=0.15)


def skeleton(d):
    leg, torso, arm, sh, hips = d["leg"], d["torso"], d["arm"], d["shoulders"], d["hips"]
    thigh = leg * 0.5
    upper = arm * 0.52
    return [
        {"name": "Hips", "parent": "", "at": [0, leg, 0]},
        {"name": "Spine", "parent": "Hips", "at": [0, 0.1, 0]},
        {"name": "Chest", "parent": "Spine", "at": [0, torso * 0.5, 0]},
        {"name": "Head", "parent": "Chest", "at": [0, torso * 0.5 + 0.12, 0]},
        {"name": "ArmL", "parent": "Chest", "at": [sh, torso * 0.42, 0]},
        {"name": "ForearmL", "parent": "ArmL", "at": [0, -upper, 0]},
        {"name": "ArmR", "parent": "Chest", "at": [-sh, torso * 0.42, 0]},
        {"name": "ForearmR", "parent": "ArmR", "at": [0, -upper, 0]},
        {"name": "LegL", "parent": "Hips", "at": [hips, 0, 0]},
        {"name": "ShinL", "parent": "LegL", "at": [0, -thigh, 0]},
        {"name": "LegR", "parent": "Hips", "at": [-hips, 0, 0]},
        {"name": "ShinR", "parent": "LegR", "at": [0, -thigh, 0]},
    ]


def body_parts(d):
    s, a, t, limb = d["skin"], d["accent"], d["torso"], d["limb"]
    thigh = d["leg"] * 0.5
    upper, lower = d["arm"] * 0.52, d["arm"] * 0.48
    parts = {
        "Hips": [sphere(limb * 1.5 + d["belly"] * 0.5, a, [0, 0.05, 0], scale=[1.4, 0.8, 1.0])],
        "Spine": [capsule(limb * 1.2 + d["belly"], t * 0.75, s, [0, t * 0.3, 0])],
        "Chest": [capsule(limb * 1.45, d["shoulders"] * 2.0, s, [0, t * 0.42, 0], rot=[0, 0, 90]),
                  capsule(limb * 1.3, t * 0.6, s, [0, t * 0.12, 0])],
        "Head": [sphere(d["head"], s, [0, d["head"] * 0.95, 0]),
                 sphere(d["head"] * 0.16, "#FFFFFF", [d["head"] * 0.36, d["head"] * 1.05, d["head"] * 0.82]),
                 sphere(d["head"] * 0.16, "#FFFFFF", [-d["head"] * 0.36, d["head"] * 1.05, d["head"] * 0.82]),
                 sphere(d["head"] * 0.08, "#14141C", [d["head"] * 0.36, d["head"] * 1.05, d["head"] * 0.95]),
                 sphere(d["head"] * 0.08, "#14141C", [-d["head"] * 0.36, d["head"] * 1.05, d["head"] * 0.95])],
        "ArmL": [capsule(limb, upper + limb, s, [0, -upper * 0.5, 0])],
        "ArmR": [capsule(limb, upper + limb, s, [0, -upper * 0.5, 0])],
        "ForearmL": [capsule(limb * 0.9, lower + limb, s, [0, -lower * 0.5, 0]),
                     sphere(limb * 1.35, s, [0, -lower, 0])],
        "ForearmR": [capsule(limb * 0.9, lower + limb, s, [0, -lower * 0.5, 0]),
                     sphere(limb * 1.35, s, [0, -lower, 0])],
        "LegL": [capsule(limb * 1.1, thigh + limb, a, [0, -thigh * 0.5, 0])],
        "LegR": [capsule(limb * 1.1, thigh + limb, a, [0, -thigh * 0.5, 0])],
        "ShinL": [capsule(limb, thigh + limb, a, [0, -thigh * 0.5, 0]),
                  sphere(limb * 1.3, "#2A2A30", [0, -thigh + 0.05, limb * 0.6], scale=[1.0, 0.6, 1.5])],
        "ShinR": [capsule(limb, thigh + limb, a, [0, -thigh * 0.5, 0]),
                  sphere(limb * 1.3, "#2A2A30", [0, -thigh + 0.05, limb * 0.6], scale=[1.0, 0.6, 1.5])],
    }
    return parts


def prop_parts(d):
    """Props per bone; they are hidden when the boss is beaten."""
    h, a, t, limb = d["head"], d["accent"], d["torso"], d["limb"]
    lower = d["arm"] * 0.48
    out = []
    for p in d["props"]:
        if p == "helmet":
            out.append({"bone": "Head", "parts": [sphere(h * 1.12, a, [0, h * 1.2, -0.02], scale=[1, 0.7, 1]),
                                                   cyl(h * 1.25, 0.08, a, [0, h * 0.95, 0])]})
        elif p == "horns":
            out.append({"bone": "Head", "parts": [cone(h * 0.22, h * 0.9, "#F4E8C8", [h * 0.6, h * 1.7, 0], rot=[0, 0, -25]),
                                                   cone(h * 0.22, h * 0.9, "#F4E8C8", [-h * 0.6, h * 1.7, 0], rot=[0, 0, 25])]})
        elif p == "crown":
            out.append({"bone": "Head", "parts": [cyl(h * 0.7, h * 0.35, "#FFD23A", [0, h * 1.85, 0])] +
                        [cone(h * 0.12, h * 0.35, "#FFD23A", [h * 0.55 * c, h * 2.15, h * 0.55 * s])
                         for c, s in ((1, 0), (-1, 0), (0, 1), (0, -1))]})
        elif p == "hat":
            out.append({"bone": "Head", "parts": [cyl(h * 1.4, 0.08, "#5A3A22", [0, h * 1.55, 0]),
                                                   cyl(h * 0.75, h * 0.7, "#5A3A22", [0, h * 1.9, 0])]})
        elif p in ("mask", "visor", "goggles", "headband"):
            col = {"mask": "#14141C", "visor": "#3AD0FF", "goggles": "#FFB03A", "headband": "#D93A4A"}[p]
            out.append({"bone": "Head", "parts": [cyl(h * 1.02, h * 0.28, col, [0, h * 1.05, 0])]})
        elif p == "shield":
            out.append({"bone": "ForearmL", "parts": [cyl(limb * 3.2, 0.16, "#9AA0B0", [limb * 1.4, -lower * 0.6, 0.1],
                                                          rot=[0, 0, 90]),
                                                      sphere(limb * 0.8, "#D9B43A", [limb * 1.55, -lower * 0.6, 0.1])]})
        elif p == "club":
            out.append({"bone": "ForearmR", "parts": [capsule(limb * 0.5, 1.4, "#7A5234", [0, -lower - 0.3, 0.6], rot=[70, 0, 0]),
                                                      sphere(limb * 1.4, "#7A5234", [0, -lower - 0.55, 1.2])]})
        elif p == "blade":
            out.append({"bone": "ForearmR", "parts": [box([0.08, 0.2, 1.8], "#D8DCE6", [0, -lower, 0.9])]})
        elif p == "gun":
            out.append({"bone": "ForearmR", "parts": [box([0.3, 0.4, 1.2], "#2A2A32", [0, -lower, 0.45])]})
        elif p == "bomb":
            out.append({"bone": "ForearmR", "parts": [sphere(limb * 2.2, "#22222A", [0, -lower - limb * 1.8, 0]),
                                                      cyl(0.05, 0.4, "#FFB03A", [0, -lower - limb * 3.9, 0])]})
        elif p == "can":
            out.append({"bone": "ForearmR", "parts": [box([0.5, 0.8, 0.3], "#D93A2A", [0, -lower - 0.5, 0])]})
        elif p == "backpack":
            out.append({"bone": "Chest", "parts": [box([d["shoulders"] * 1.3, t * 0.7, 0.5], a, [0, t * 0.2, -limb * 1.8])]})
        elif p == "cape":
            out.append({"bone": "Chest", "parts": [box([d["shoulders"] * 1.9, t * 1.2, 0.08], "#B02A3A",
                                                       [0, -t * 0.05, -limb * 1.6], rot=[8, 0, 0])]})
        elif p == "wings":
            out.append({"bone": "Chest", "parts": [box([2.6, 0.1, 0.7], "#C8D0DC", [0, t * 0.2, -limb * 1.6], rot=[0, 0, 0])]})
        elif p == "bandolier":
            out.append({"bone": "Chest", "parts": [box([0.16, t * 1.1, limb * 3.0], "#B08A3A", [0, t * 0.15, 0],
                                                       rot=[0, 0, 35])]})
        elif p == "gloves":
            out.append({"bone": "ForearmL", "parts": [sphere(limb * 1.6, "#D93A4A", [0, -lower, 0])]})
            out.append({"bone": "ForearmR", "parts": [sphere(limb * 1.6, "#D93A4A", [0, -lower, 0])]})
    return out


def ragdoll(d):
    leg, t, arm, limb = d["leg"], d["torso"], d["arm"], d["limb"]
    thigh = leg * 0.5
    upper, lower = arm * 0.52, arm * 0.48
    return [
        {"bone": "Hips", "shape": "box", "size": r([d["hips"] * 2.6, limb * 2.2, limb * 2.4]), "mass": 6},
        {"bone": "Chest", "parent": "Hips", "shape": "capsule", "radius": r(limb * 1.4), "height": r(t),
         "center": r([0, t * 0.1, 0]), "anchor": r([0, -t * 0.5, 0]), "mass": 5},
        {"bone": "Head", "parent": "Chest", "shape": "sphere", "radius": r(d["head"]),
         "center": r([0, d["head"], 0]), "anchor": [0, 0, 0], "mass": 2},
        {"bone": "ArmL", "parent": "Chest", "shape": "capsule", "radius": r(limb), "height": r(upper + limb),
         "center": r([0, -upper * 0.5, 0]), "anchor": [0, 0, 0], "mass": 1.5},
        {"bone": "ArmR", "parent": "Chest", "shape": "capsule", "radius": r(limb), "height": r(upper + limb),
         "center": r([0, -upper * 0.5, 0]), "anchor": [0, 0, 0], "mass": 1.5},
        {"bone": "ForearmL", "parent": "ArmL", "shape": "capsule", "radius": r(limb), "height": r(lower + limb),
         "center": r([0, -lower * 0.5, 0]), "anchor": [0, 0, 0], "mass": 1},
        {"bone": "ForearmR", "parent": "ArmR", "shape": "capsule", "radius": r(limb), "height": r(lower + limb),
         "center": r([0, -lower * 0.5, 0]), "anchor": [0, 0, 0], "mass": 1},
        {"bone": "LegL", "parent": "Hips", "shape": "capsule", "radius": r(limb * 1.1), "height": r(thigh + limb),
         "center": r([0, -thigh * 0.5, 0]), "anchor": [0, 0, 0], "mass": 2},
        {"bone": "LegR", "parent": "Hips", "shape": "capsule", "radius": r(limb * 1.1), "height": r(thigh + limb),
         "center": r([0, -thigh * 0.5, 0]), "anchor": [0, 0, 0], "mass": 2},
        {"bone": "ShinL", "parent": "LegL", "shape": "capsule", "radius": r(limb), "height": r(thigh + limb),
         "center": r([0, -thigh * 0.5, 0]), "anchor": [0, 0, 0], "mass": 1.5},
        {"bone": "ShinR", "parent": "LegR", "shape": "capsule", "radius": r(limb), "height": r(thigh + limb),
         "center": r([0, -thigh * 0.5, 0]), "anchor": [0, 0, 0], "mass": 1.5},
    ]


PATH = {b: None for b in ["Hips", "Spine", "Chest", "Head", "ArmL", "ForearmL", "ArmR", "ForearmR",
                          "LegL", "ShinL", "LegR", "ShinR"]}


def bone_path(name, bones):
    by = {b["name"]: b for b in bones}
    chain = []
    while name:
        chain.append(name)
        name = by[name]["parent"]
    return "/".join(reversed(chain))


def clips(d, bones):
    P = lambda b: bone_path(b, bones)
    leg = d["leg"]
    st, sw, bob, w = d["stride"], d["swing"], d["bob"], d["walk"]

    def rot(bone, t, e):
        return {"bone": P(bone), "t": r(t), "rot": r(e)}

    def pos(bone, t, p):
        return {"bone": P(bone) if bone else "", "t": r(t), "pos": r(p)}

    hips = [0, leg, 0]
    walk = []
    for i, t in enumerate([0, w / 4, w / 2, 3 * w / 4, w]):
        phase = [0, 1, 0, -1, 0][i]
        side = [1, 0, -1, 0, 1][i]
        walk += [rot("LegL", t, [-st * side, 0, 0]), rot("LegR", t, [st * side, 0, 0]),
                 rot("ShinL", t, [st * 0.8 * max(0, side), 0, 0]), rot("ShinR", t, [st * 0.8 * max(0, -side), 0, 0]),
                 rot("ArmL", t, [sw * side, 0, -8]), rot("ArmR", t, [-sw * side, 0, 8]),
                 rot("ForearmL", t, [-20, 0, 0]), rot("ForearmR", t, [-20, 0, 0]),
                 pos("Hips", t, [0, leg - bob * abs(side), 0]), rot("Spine", t, [6, 5 * side, 0])]
    idle = []
    for t, k in ((0, 0), (0.8, 1), (1.6, 0)):
        idle += [rot("Spine", t, [2 + 3 * k, 0, 0]), rot("ArmL", t, [0, 0, -10 - 4 * k]),
                 rot("ArmR", t, [0, 0, 10 + 4 * k]), rot("ForearmL", t, [-15, 0, 0]), rot("ForearmR", t, [-15, 0, 0]),
                 pos("Hips", t, [0, leg - 0.05 * k, 0]), rot("Head", t, [0, 6 * (k - 0.5), 0])]
    land = [pos("", 0, [0, 14, 0]), pos("", 0.35, [0, 0, 0]), pos("", 1.2, [0, 0, 0]),
            pos("Hips", 0, hips), pos("Hips", 0.35, hips), pos("Hips", 0.5, [0, leg * 0.72, 0]), pos("Hips", 1.0, hips),
            rot("LegL", 0.35, [0, 0, 0]), rot("LegL", 0.5, [-45, 0, -10]), rot("LegL", 1.0, [0, 0, 0]),
            rot("LegR", 0.35, [0, 0, 0]), rot("LegR", 0.5, [-45, 0, 10]), rot("LegR", 1.0, [0, 0, 0]),
            rot("ShinL", 0.35, [0, 0, 0]), rot("ShinL", 0.5, [80, 0, 0]), rot("ShinL", 1.0, [0, 0, 0]),
            rot("ShinR", 0.35, [0, 0, 0]), rot("ShinR", 0.5, [80, 0, 0]), rot("ShinR", 1.0, [0, 0, 0]),
            rot("ArmL", 0, [0, 0, -70]), rot("ArmL", 0.5, [0, 0, -40]), rot("ArmL", 1.0, [0, 0, -10]),
            rot("ArmR", 0, [0, 0, 70]), rot("ArmR", 0.5, [0, 0, 40]), rot("ArmR", 1.0, [0, 0, 10]),
            rot("Spine", 0.35, [0, 0, 0]), rot("Spine", 0.5, [25, 0, 0]), rot("Spine", 1.0, [2, 0, 0])]
    hit = [rot("Spine", 0, [0, 0, 0]), rot("Spine", 0.1, [-22, 0, 0]), rot("Spine", 0.5, [0, 0, 0]),
           rot("Head", 0, [0, 0, 0]), rot("Head", 0.1, [-18, 0, 8]), rot("Head", 0.5, [0, 0, 0]),
           rot("ArmL", 0, [0, 0, -10]), rot("ArmL", 0.1, [-30, 0, -50]), rot("ArmL", 0.5, [0, 0, -10]),
           rot("ArmR", 0, [0, 0, 10]), rot("ArmR", 0.1, [-30, 0, 50]), rot("ArmR", 0.5, [0, 0, 10])]
    if d["kick"] == "stomp":
        kick = [rot("LegR", 0, [0, 0, 0]), rot("LegR", 0.4, [-70, 0, 0]), rot("LegR", 0.55, [-10, 0, 0]),
                rot("LegR", 0.9, [0, 0, 0]), rot("ShinR", 0.4, [70, 0, 0]), rot("ShinR", 0.55, [0, 0, 0]),
                rot("Spine", 0.4, [-10, 0, 0]), rot("Spine", 0.55, [20, 0, 0]), rot("Spine", 0.9, [0, 0, 0]),
                rot("ArmL", 0.4, [0, 0, -60]), rot("ArmR", 0.4, [0, 0, 60]), rot("ArmL", 0.9, [0, 0, -10]),
                rot("ArmR", 0.9, [0, 0, 10])]
    else:
        kick = [rot("LegR", 0, [0, 0, 0]), rot("LegR", 0.25, [30, 0, 0]), rot("LegR", 0.45, [-95, 0, 0]),
                rot("LegR", 0.9, [0, 0, 0]), rot("ShinR", 0.25, [60, 0, 0]), rot("ShinR", 0.45, [0, 0, 0]),
                rot("Spine", 0.45, [-15, 0, 0]), rot("Spine", 0.9, [0, 0, 0]),
                rot("ArmL", 0.45, [40, 0, -30]), rot("ArmR", 0.45, [-40, 0, 30]),
                rot("ArmL", 0.9, [0, 0, -10]), rot("ArmR", 0.9, [0, 0, 10])]
    die = [rot("", 0, [0, 0, 0]), rot("", 1.0, [-85, 0, 0]), pos("", 0, [0, 0, 0]), pos("", 1.0, [0, 0.4, -1.5]),
           rot("ArmL", 0, [0, 0, -10]), rot("ArmL", 1.0, [0, 0, -80]), rot("ArmR", 0, [0, 0, 10]),
           rot("ArmR", 1.0, [0, 0, 80])]
    # Keyed as if the arms rolled inward on +z; a left arm (on +x) opens outward on +z, so
    # both arms' roll flips here.
    for keys in (land, idle, walk, hit, kick, die):
        for k in keys:
            if "rot" in k and (k["bone"].endswith("/ArmL") or k["bone"].endswith("/ArmR")):
                k["rot"][2] = -k["rot"][2]
    return {
        "Land": {"length": 1.2, "loop": False, "keys": land},
        "Idle": {"length": 1.6, "loop": True, "keys": idle},
        "Walk": {"length": w, "loop": True, "keys": walk},
        "Hit": {"length": 0.5, "loop": False, "keys": hit},
        "Kick": {"length": 0.9, "loop": False, "keys": kick},
        "Die": {"length": 1.2, "loop": False, "keys": die},
    }


# The default boss fights in the level's rainbow tint (by ordinary level index), and its map
# icons are drawn in each (tools/finales/BossIcons.cpp).
RAINBOW = ["#FF5A5A", "#FFA23A", "#FFE04A", "#6AD86A", "#4AB8FF", "#8A6AFF", "#F06AD8"]
DEFAULT_INDEX = 99


def boss(d, index):
    bones = skeleton(d)
    parts = body_parts(d)
    heavy = d["limb"] >= 0.32
    t = d["torso"]
    refs = {
        "canPlayHitAnim": True,
        "canShakeScreen": True,
        # The heavy ones shake the screen and glow red as their kick lands.
        "shakeWithKillVFX": heavy,
        "damageGlowWithKillVFX": heavy,
        "killFX": True,
        "animIndex": 0,
        "canTriggerMaskedIdle": False,
        "maskedIdleDelay": 0,
        "canDisablePropsAfterKilling": True,
        "landingDelay": 1.4,
        "killDelay": 0.45 if heavy else 0.35,
        "delayToIdle": 1.6,
        "rotationDuringAttack": [0, -20 if index % 2 else 20, 0],
        "icon": d["skin"],
    }
    default = index == DEFAULT_INDEX
    icons = (["ui/bosses/Default_%d.png" % i for i in range(len(RAINBOW))] if default
             else ["ui/bosses/Boss_%d.png" % index])
    extra = {"tints": RAINBOW} if default else {}
    return {
        "template": {
            "name": d["name"],
            "icons": icons,
            **extra,
            "skeleton": bones,
            "parts": [{"bone": b, "parts": ps} for b, ps in parts.items()],
            "props": prop_parts(d),
            "ragdoll": ragdoll(d),
            "targets": ["Chest", "Head", "Hips"],
            "targetOffsets": [[0, t * 0.3, 0.3], [0, d["head"], 0.2], [0, 0, 0.3]],
            "clips": clips(d, bones),
            "references": refs,
        }
    }


def main():
    os.makedirs(OUT, exist_ok=True)
    for k, d in enumerate(DESIGNS):
        with open(os.path.join(OUT, "Boss_%d.json" % k), "w") as f:
            json.dump(boss(d, k), f, indent=1)
            f.write("\n")
    with open(os.path.join(OUT, "Default.json"), "w") as f:
        json.dump(boss(DEFAULT, DEFAULT_INDEX), f, indent=1)
        f.write("\n")
    print("wrote %d bosses and the default one to %s" % (len(DESIGNS), OUT))


if __name__ == "__main__":
    main()
