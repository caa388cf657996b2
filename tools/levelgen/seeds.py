"""Hand-placed layouts the generator takes as they are."""

import math


def _tutorial():
    # A gentle first level: a curving trail of bullets from the start teaches steering,
    # then a row of shells, and a little ring of shells to finish with a size-up.
    weapons = []
    for i in range(12):
        t = i / 11
        weapons.append((0, 2.2 * math.sin(t * math.pi * 1.5), -5.5 + 8.0 * t, 0))
    for i in range(7):
        weapons.append((1, -3.0 + i * 1.0, 3.8, 0))
    for i in range(8):
        a = 2 * math.pi * i / 8
        weapons.append((1, 1.1 * math.cos(a), 6.2 + 1.1 * math.sin(a), -math.degrees(a)))
    weapons.append((0, 0.0, 6.2, 0))
    return {"ground": (10.0, 18.0), "start": (0.0, -7.0), "weapons": weapons}


TUTORIAL = _tutorial()
