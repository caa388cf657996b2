#!/usr/bin/env python3
"""Writes the three upgrade tables (content/ui/upgrades_*.json).

Entry i holds the value at level i + 1 and the price of reaching it from level i. Prices
grow by about a fifth a level, rounded to 5 coins, so the first few levels cost about one
level's reward and the later ones several; the sliding level set gets cheaper prices from
level 6 on (0 keeps the plain price), and its hole size grows 0.02 a level, as its layouts
expect. Run from the repository root.
"""
import json
import os

OUT = os.path.join("content", "ui")


def price(i, base, growth):
    if i == 0:
        return 0
    return int(round(base * growth ** (i - 1) / 5.0) * 5)


def table(name, count, base_cost, growth, base_value, value_step, decimals, slide_value_step=0):
    entries = []
    for i in range(count):
        cost = price(i, base_cost, growth)
        slide = int(round(cost * 0.75 / 5.0) * 5) if i >= 5 else 0
        entries.append({
            "cost": cost,
            "slideLevelsCost": slide,
            "value": round(base_value + value_step * i, decimals),
            "slideLevelsValues": round(base_value + slide_value_step * i, decimals) if slide_value_step and i else 0,
        })
    return {
        "name": name,
        "count": count,
        "baseCost": base_cost,
        "baseValue": base_value,
        "costIncrement": growth,
        "valueIncrement": value_step,
        "upgradeInfo": entries,
    }


def main():
    tables = {
        "upgrades_timer.json": table("Timer", 25, 50, 1.2, 30, 2, 0),
        # The sliding level set starts each layout at its miniSizeUpgrade level, and its layouts
        # are made for 0.02 of hole size a level (tools/levelgen).
        "upgrades_size.json": table("Size", 30, 50, 1.2, 0.12, 0.006, 3, slide_value_step=0.02),
        "upgrades_power.json": table("Power", 30, 50, 1.2, 0, 5, 0),
    }
    os.makedirs(OUT, exist_ok=True)
    for name, data in tables.items():
        head = {k: v for k, v in data.items() if k != "upgradeInfo"}
        lines = ["  " + json.dumps(e) for e in data["upgradeInfo"]]
        text = json.dumps(head, indent=1)[:-2] + ',\n "upgradeInfo": [\n' + ",\n".join(lines) + "\n ]\n}\n"
        json.loads(text)
        with open(os.path.join(OUT, name), "w") as f:
            f.write(text)


if __name__ == "__main__":
    main()
