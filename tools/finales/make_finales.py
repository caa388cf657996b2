#!/usr/bin/env python3
"""Writes the finales' data:

- content/BossGiant/environments.json: the boss arena's looks (sky, fog, ground, props),
  used in turn by level;
- content/runner/track.json: the runner's track (section length, start and end), the gate
  value sequence and its looks, and the enemy groups per layout with their percent thresholds.

Run from anywhere: python3 tools/finales/make_finales.py  (deterministic: a fixed seed)
"""

import json
import math
import os
import random

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))


def write(rel, data):
    path = os.path.join(ROOT, "content", rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


ENVIRONMENTS = [
    ("Meadow", "#5FB2FF", "#DDF3FF", "#CDEBFF", "#A4DC8C", "#4E9E4A", ["tree", "tree", "bush", "rock"]),
    ("Desert", "#FF9E6A", "#FFE2B8", "#FFD9B0", "#F2CF8E", "#D89A4E", ["pillar", "rock", "rock"]),
    ("Glacier", "#7FB8FF", "#EAF4FF", "#E4F0FF", "#E6F1FA", "#8CC8F0", ["crystal", "crystal", "rock"]),
    ("Dusk", "#6A4AB8", "#FFB08A", "#E8A0A0", "#C49AD0", "#7A4E9E", ["crystal", "pillar", "bush"]),
    ("Candy", "#FF8AC8", "#FFE4F4", "#FFD8EE", "#FFC8E0", "#FF6AAE", ["bush", "tree", "crystal"]),
]


def environments():
    rng = random.Random(7)
    out = []
    for name, top, horizon, fog, ground, accent, kinds in ENVIRONMENTS:
        props = []
        for i in range(26):
            # A ring round the arena, kept clear of the lane between the hole and the boss.
            a = rng.uniform(0, 2 * math.pi)
            d = rng.uniform(13, 42)
            x, z = math.cos(a) * d, 10 + math.sin(a) * d
            if abs(x) < 9 and -14 < z < 26:
                x = math.copysign(9 + rng.uniform(0, 6), x if x else 1)
            props.append({"kind": rng.choice(kinds), "at": [round(x, 2), 0, round(z, 2)],
                          "scale": round(rng.uniform(0.8, 1.8), 2), "turn": round(rng.uniform(0, 360), 1)})
        out.append({"name": name, "skyTop": top, "skyHorizon": horizon, "fog": fog, "ground": ground,
                    "accent": accent, "props": props})
    return {"environments": out}


def track():
    # Groups of enemy stickmen: rows of red figures across the track, denser further on.
    groups = {
        "Scouts": [[-2, 0], [2, 0]],
        "Line": [[-4, 0], [-1.3, 0], [1.3, 0], [4, 0]],
        "Wedge": [[0, 1.5], [-2, 0], [2, 0], [-4, -1.5], [4, -1.5]],
        "Block": [[x, z] for z in (-1.5, 1.5) for x in (-4, -1.3, 1.3, 4)],
        "Horde": [[x, z] for z in (-2, 0, 2) for x in (-4.5, -1.5, 1.5, 4.5)],
    }
    layouts = []
    for pattern in range(1, 41):
        # Early layouts meet a few scouts; later ones the horde near the end.
        if pattern <= 3:
            sets = [(40, "Scouts"), (100, "Line")]
        elif pattern <= 10:
            sets = [(30, "Scouts"), (70, "Line"), (100, "Wedge")]
        elif pattern <= 20:
            sets = [(25, "Line"), (60, "Wedge"), (100, "Block")]
        else:
            sets = [(20, "Wedge"), (50, "Block"), (100, "Horde")]
        layouts.append({"pattern": pattern, "sets": [{"maxPercent": p, "enemySet": g} for p, g in sets]})
    return {
        "sectionLength": 40,
        "pathStart": 20,
        "startZ": 0,
        "defaultSections": 1,
        "width": 12,
        "gate": {"start": 1.1, "step": 0.1, "perSection": 2, "defaultGates": 2,
                 "materials": ["#4AB8FF", "#8A6AFF", "#FF6AAE", "#FFA23A", "#6AD86A"]},
        "track": {"ground": "#F4F1FA", "edge": "#5A4E8A", "stripe": "#E4DEF2"},
        "enemyGroups": [{"name": n, "members": m} for n, m in groups.items()],
        "levelWiseEnemySets": layouts,
    }


def main():
    write("BossGiant/environments.json", environments())
    write("runner/track.json", track())
    print("wrote the arena environments and the runner track")


if __name__ == "__main__":
    main()
