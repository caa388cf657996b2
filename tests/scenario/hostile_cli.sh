#!/usr/bin/env bash
# The command line against bad flags, bad paths and failing stores: every refusal exits 2 with
# one line naming the problem, nothing the game owns is overwritten, and nothing hangs.
set -u
bin=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
cd "$work" || exit 1

mkdir -p data adir
"$bin" --headless --seconds 1 --data-dir data 2>/dev/null || fail "seeding the data directory"
[ -f data/save.db ] || fail "no save file after a run"
ln -s data/save.db link-to-save
mkfifo pipe
printf '{"at":0.5,"do":"tap","target":"Canvas/NoSuchButton"}\n' >missing-tap.jsonl

bad=0
# name | exit status | stderr must contain | flags after --headless --data-dir data
while IFS='|' read -r name want text args; do
  [ -z "$name" ] && continue
  cp data/save.db save.before
  out=$(eval timeout 30 "\"$bin\"" --headless --data-dir data $args 2>&1 </dev/null)
  got=$?
  if [ "$got" != "$want" ]; then echo "FAIL: $name: exit $got, wanted $want: $out"; bad=1
  elif ! grep -qF -- "$text" <<<"$out"; then echo "FAIL: $name: no \"$text\" in: $out"; bad=1
  elif [[ "$text" == *"own files"* ]] && ! cmp -s data/save.db save.before; then
    echo "FAIL: $name: the refused output changed the save file"; bad=1; fi
done <<'TABLE'
seconds inf|2|finite number of seconds|--seconds inf
seconds past the double range|2|finite number of seconds|--seconds 1e309
seconds zero|2|finite number of seconds|--seconds 0
script is a directory|2|cannot read the script adir: it is a directory|--seconds 1 --script adir
script is a pipe|2|it is not a regular file|--seconds 1 --script pipe
service config is a directory|2|cannot read the service config adir: it is a directory|--seconds 1 --service-config adir
missing content folder|2|--content nowhere: no such folder|--seconds 1 --content nowhere
events in a missing folder|2|--events nowhere/e.jsonl: the folder|--seconds 1 --events nowhere/e.jsonl
dump-state in a missing folder|2|--dump-state nowhere/s.json: the folder|--seconds 1 --dump-state nowhere/s.json
dump-state onto a directory|2|that is a directory|--seconds 1 --dump-state adir
screenshot in a missing folder|2|--screenshot nowhere/p.png: the folder|--seconds 1 --screenshot nowhere/p.png
events onto the save file|2|the game's own files|--seconds 1 --events data/save.db
dump-state onto its journal|2|the game's own files|--seconds 1 --dump-state data/save.db-wal
dump-save onto the preferences|2|the game's own files|--seconds 1 --dump-save data/prefs.db
dump-settings through a symlink|2|the game's own files|--seconds 1 --dump-settings link-to-save
screenshot onto the save file|2|the game's own files|--seconds 1 --screenshot data/save.db
two outputs on one file|2|--events and --dump-state both name|--seconds 1 --events same.json --dump-state ./same.json
an output onto the script|2|that is the --script input|--seconds 1 --script missing-tap.jsonl --dump-state missing-tap.jsonl
tap on a missing element|2|found no active element|--seconds 2 --script missing-tap.jsonl
impossible clock date|2|--clock-start|--seconds 1 --clock-start 2027-02-30T09:00:00Z
screenshot time without a screenshot|0|--screenshot-at is ignored without --screenshot|--seconds 1 --screenshot-at 2
frame cap on virtual time|0|--fps is ignored|--seconds 1 --fps 30
TABLE
[ "$bad" = 0 ] || exit 1

# A screenshot the run ends before is a failure, not a silent success (offscreen window).
out=$(SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy timeout 120 "$bin" --seconds 1 --screenshot-at 5 \
  --screenshot late.png --data-dir data 2>&1)
got=$?
[ "$got" = 2 ] || fail "a screenshot past the end: exit $got, wanted 2: $(grep sinkhole <<<"$out")"
grep -q "is past --seconds" <<<"$out" || fail "a screenshot past the end is not noted up front"

# A save file that cannot be written: play goes forward from memory, the run says so and ends 3.
mkdir -p broken/save.db
out=$(timeout 120 "$bin" --headless --autoplay --seconds 240 --data-dir broken --dump-state state.json 2>&1)
got=$?
[ "$got" = 3 ] || fail "a failing save file: exit $got, wanted 3"
grep -q "progress could not be saved" <<<"$out" || fail "a failing save file is not reported"
python3 -c "import json,sys; s=json.load(open('state.json')); assert s['levelIndex'] >= 4, s['levelIndex']" \
  || fail "with a failing save file the same level replays"

# A pipe where the save file belongs is refused, not waited on.
mkdir -p piped && mkfifo piped/save.db
timeout 60 "$bin" --headless --seconds 2 --data-dir piped 2>/dev/null
got=$?
[ "$got" = 3 ] || fail "a pipe as the save file: exit $got, wanted 3 (124 is a hang)"

# A second copy on one data directory is turned away while the first runs.
"$bin" --headless --seconds 100000 --data-dir data 2>/dev/null &
first=$!
for _ in $(seq 300); do
  flock -n data true || break  # the first copy holds the directory
  sleep 0.1
done
out=$(timeout 60 "$bin" --headless --seconds 1 --data-dir data 2>&1)
got=$?
kill "$first" 2>/dev/null
wait "$first" 2>/dev/null
[ "$got" = 2 ] || fail "a second copy on one data directory: exit $got, wanted 2"
grep -q "in use by another copy" <<<"$out" || fail "the second copy does not say why: $out"
"$bin" --headless --seconds 1 --data-dir data 2>/dev/null || fail "the lock outlived its process"
echo ok
