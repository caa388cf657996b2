#!/usr/bin/env bash
# Saved numbers outside what the game can count with (a level of -5, counters at the int32
# maximum, coins at the int64 minimum) are clamped when read, logged, and play goes on: after a
# run the save holds sane values, never wrapped ones.
set -u
bin=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
cd "$work" || exit 1
bad=0

# key | stored type | stored value | what must hold for the value after a run (Python, v = value or None)
while IFS='|' read -r key type value check; do
  [ -z "$key" ] && continue
  rm -rf data && mkdir data
  "$bin" --headless --seconds 1 --data-dir data 2>/dev/null || fail "seeding"
  python3 - data/save.db "$key" "$type" "$value" <<'PY' || fail "writing $key"
import sqlite3, sys
db, key, kind, value = sys.argv[1:]
con = sqlite3.connect(db)
con.execute("INSERT INTO entries(key, type, value) VALUES(?, ?, ?) ON CONFLICT(key) DO UPDATE SET "
            "type = excluded.type, value = excluded.value", (key, kind, value if kind == "text" else int(value)))
con.commit()
PY
  out=$(timeout 60 "$bin" --headless --autoplay --seconds 60 --data-dir data --dump-save save.json 2>&1)
  got=$?
  if [ "$got" != 0 ]; then echo "FAIL: $key = $value: exit $got: $(tail -3 <<<"$out")"; bad=1; continue; fi
  python3 - save.json "$key" "$check" <<'PY' || { echo "FAIL: $key = $value: after the run: $(python3 -c "import json,sys; print(json.load(open('save.json'))['save'].get('$key'))")"; bad=1; }
import json, sys
path, key, check = sys.argv[1:]
entry = json.load(open(path))["save"].get(key)
v = None if entry is None else entry["value"]
if isinstance(v, str):
    v = int(v)
sys.exit(0 if eval(check) else 1)
PY
  grep -qE "saved \"?$key" <<<"$out" || { echo "FAIL: $key = $value: no log line names the key"; bad=1; }
done <<'TABLE'
level|int|-2147483648|v is not None and 0 <= v <= 1000001
level|int|-5|v is not None and 0 <= v <= 1000001
level|int|2147483647|v is not None and 0 <= v <= 1000001
GameSessions|int|2147483647|v is not None and 0 < v <= 1000000001
LevelAttempts|int|-5|v is None or v >= 1
attempts|int|2147483647|v is not None and 0 < v <= 1000000001
CoinsOwned|text|-9223372036854775808|v is not None and v >= -1000000000000000
TABLE
[ "$bad" = 0 ] || exit 1
echo ok
