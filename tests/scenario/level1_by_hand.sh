#!/usr/bin/env bash
# A person's strokes (press, drag, lift; no bot) clear level 1 on a fresh install, and the
# hole goes where the finger pushes: a stroke left ends at the left edge, one up at the far end.
set -u
bin="$1"
script="$(dirname "$0")/level1_by_hand.jsonl"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
value() { grep -o "\"$1\": [^,}]*" "$2" | head -1 | sed 's/.*: //'; }

run() {  # run <name> <seconds>
  "$bin" --headless --seconds "$2" --data-dir "$work/$1" --script "$script" --dump-state "$work/$1.json" \
    2>"$work/$1.log" || fail "run $1 exited $?: $(cat "$work/$1.log")"
}

run left 2.25
x=$(value holeX "$work/left.json")
awk -v x="$x" 'BEGIN { exit !(x < -3) }' || fail "after the stroke left the hole stands at x=$x"

run up 6.35
z=$(value holeZ "$work/up.json")
awk -v z="$z" 'BEGIN { exit !(z > 6) }' || fail "after the stroke up the hole stands at z=$z"

run whole 60
[ "$(value isLevel0 "$work/whole.json")" = true ] || fail "not the first level"
[ "$(value weaponsLeft "$work/whole.json")" = 0 ] || fail "weapons left: $(value weaponsLeft "$work/whole.json")"
[ "$(value gameOver "$work/whole.json")" = true ] || fail "play did not end"
[ "$(value isWin "$work/whole.json")" = true ] || fail "not a win"
echo "ok"
