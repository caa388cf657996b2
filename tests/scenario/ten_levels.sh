#!/usr/bin/env bash
# The autoplay bot plays levels 1 to 10 on a fresh install, in two launches on one data
# directory. For every level played to its end the journal holds the finish reports in their
# order, then the finale the level sequence asks for (the tutorial and a claimed level: the
# boss fight; a declined level: the runner; a bonus level: the bonus reward), then the end
# and a coin credit; the saved coin balance (with what the second launch spent on upgrades)
# grows from the first launch to the second.
set -u
bin="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

run() {  # run <name> <seconds>
  "$bin" --headless --autoplay --seconds "$2" --data-dir "$work/data" --events "$work/$1.jsonl" \
    --dump-save "$work/$1.save.json" 2>"$work/$1.log" || fail "run $1 exited $?: $(tail -5 "$work/$1.log")"
}
run first 150
run second 210

python3 - "$work" <<'PY' || exit 1
import json, re, sys
work = sys.argv[1]
BONUS = {4, 9}  # visual numbers of level indices 3 and 8

def coins(name):
    return int(json.load(open(f"{work}/{name}.save.json"))["save"]["CoinsOwned"]["value"])

def attempts(name):
    """Journal and log of each level attempt of one launch, in order."""
    events = [json.loads(l) for l in open(f"{work}/{name}.jsonl")]
    log = open(f"{work}/{name}.log").read().splitlines()
    out, cur = [], None
    for e in events:
        if e.get("op") == "level_started":
            cur = {"level": e["level"], "events": [], "log": []}
            out.append(cur)
        elif cur is not None:
            cur["events"].append(e)
    # The log lines of an attempt: up to and including its "level n ends" line.
    ends = [i for i, l in enumerate(log) if re.search(r"\] level \d+ ends: ", l)]
    start = 0
    for a, end in zip([a for a in out if any(e.get("op") in ("level_completed", "level_failed") for e in a["events"])], ends):
        a["log"] = log[start:end + 1]
        start = end + 1
    return out, log

def names(a):
    return [e.get("name", e.get("op")) for e in a["events"]]

def check(a, claimed):
    n = a["level"]
    seq = names(a)
    def at(pattern, after=-1):
        for i in range(after + 1, len(seq)):
            if re.match(pattern, seq[i] or ""):
                return i
        raise AssertionError(f"level {n}: no {pattern!r} after #{after}: {seq[:40]}")
    i = at(rf"Gameplay:Level_{n}:Attempt_(\d+):PercentCompleted_\d+$")
    att = re.match(rf"Gameplay:Level_{n}:Attempt_(\d+)", seq[i]).group(1)
    for report in ("TimeSpentMoving", "TimeSpentIdle", "TimeSpentNotStarted"):
        i = at(rf"Gameplay:{report}:Level_{n}:Attempt_{att}$", i)
    items = [k for k in range(i + 1, len(seq)) if (seq[k] or "").startswith("Gameplay:Items")]
    for k in items:
        assert re.match(rf"Gameplay:Items(Left|Eaten):Level_{n}:Attemp_{att}:\w+$", seq[k]), seq[k]
    left = [k for k in items if "ItemsLeft" in seq[k]]
    eaten = [k for k in items if "ItemsEaten" in seq[k]]
    assert not left or not eaten or max(left) < min(eaten), f"level {n}: items left after items eaten"
    log = "\n".join(a["log"])
    if n in BONUS:
        kind = "bonus"
        i = at(rf"Rank:{n}:True:Bonus$", i)
        i = at("level_completed", -1)
    else:
        kind = "boss" if (n == 1 or claimed) else "runner"
        if kind == "runner":
            i = at(rf"Rank:{n}:(True|False):\w*$", i)
            assert "Kill boss" not in log and "Boss kick" not in log, f"level {n}: a boss fought on a runner level"
        else:
            assert ("Kill boss" in log) != ("Boss kick" in log), f"level {n}: no boss fight in the log"
            assert not any(re.match(r"Rank:\d+:(True|False):", s or "") for s in seq), f"level {n}: a runner on a boss level"
        i = at(rf"EOL:SkipButtonUsed:Level_{n}:Attempt_{att}$", i)
        i = at(rf"Level:{n}_Attempt:{att}$", i)
        i = at("level_(completed|failed)$", i)
    credit = [e for e in a["events"][i:] if e.get("kind") == "resource" and e.get("currency") == "Coins"
              and e.get("flow") == "Source" and e.get("amount", 0) > 0]
    assert credit, f"level {n}: no coin credit after its end"
    return kind

played = {}
for name in ("first", "second"):
    runs, log = attempts(name)
    for a in runs:
        done = any(e.get("op") in ("level_completed", "level_failed") for e in a["events"])
        if not done:
            continue  # the launch ended during this attempt; the next launch replays it
        # A claim is a rewarded video for "BossLevelClaim" just before the attempt's start.
        claimed = "Boss level claimed" in "\n".join(a["log"])
        played.setdefault(a["level"], []).append(check(a, claimed))

missing = [n for n in range(1, 11) if n not in played]
assert not missing, f"levels never played to their end: {missing}"
kinds = {k for n in range(1, 11) for k in played[n]}
assert kinds == {"boss", "runner", "bonus"}, f"finales seen: {sorted(kinds)}"
first, second = coins("first"), coins("second")
# The second launch may spend on upgrades (the onboarding pushes one after plays without any).
spent = sum(e.get("amount", 0) for e in map(json.loads, open(f"{work}/second.jsonl"))
            if e.get("kind") == "resource" and e.get("currency") == "Coins" and e.get("flow") == "Sink")
assert 0 < first < second + spent, f"saved coins: {first} then {second} (+{spent} spent)"
summary = ", ".join(f"{n}:{'/'.join(played[n])}" for n in range(1, 11))
print(f"ok: {summary}; coins {first} -> {second}")
PY
