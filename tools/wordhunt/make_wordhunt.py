#!/usr/bin/env python3
"""Writes content/wordhunt/wordhunt.json: the words the word hunt spells, in the order they come,
the lengths of random-letter words (used when wordsAreLettersGroup is on), the order flags and
the rewards a completed word pays in turn (plus the best reward for the first word).

Words are short (the levels hide two to four letter tiles each, so a word spans one to three
levels with letters), upper case A to Z, and from the game's own world: what the hole swallows
and what it does. Rerun after changing the lists; the output is deterministic.
"""

import json
import pathlib

WORDS = [
    "BOOM", "TANK", "HOLE", "BLAST", "NUKE", "JET", "FUSE", "SWALLOW",
    "BOMB", "AMMO", "RADAR", "GULP", "BANG", "ROCKET", "SPARK", "DROP",
]

# Random-letter words: these lengths in turn.
LETTER_GROUPS = [3, 4, 4, 5]

# Coins and gems in turn; the additional reward is the next one in the list.
REWARDS = [
    ("golds", 300),
    ("diamonds", 5),
    ("golds", 500),
    ("golds", 750),
    ("diamonds", 10),
]
BEST_REWARD = ("diamonds", 25)


def reward(kind, amount):
    name = ("GoldsReward_" if kind == "golds" else "DiamondsReward_") + str(amount)
    return {"name": name, "kind": kind, "amount": amount}


def main():
    for w in WORDS:
        assert w.isascii() and w.isalpha() and w.isupper() and 1 <= len(w) <= 12, w
    data = {
        "words": WORDS,
        "letterGroupsSize": LETTER_GROUPS,
        "wordsAreLettersGroup": False,
        "pickWordsInRandomOrder": False,
        "spawnLettersInRandomOrder": True,
        "bestReward": reward(*BEST_REWARD),
        "rewards": [reward(k, a) for k, a in REWARDS],
    }
    out = pathlib.Path(__file__).resolve().parents[2] / "content" / "wordhunt" / "wordhunt.json"
    out.parent.mkdir(parents=True, exist_ok=True)
    out.write_text(json.dumps(data, indent=2) + "\n")
    print("wrote", out)


if __name__ == "__main__":
    main()
