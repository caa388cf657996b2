#!/bin/sh
# The island map's pictures in docs/images, from the real game with the star system and the
# island map served on:
# - saga-map.png: a player on level 3 with 6 stars opens the map from the start screen's
#   LEVELS button (through the script's taps, the boss fight's offer declined first): the first island, the frontier's node with its
#   boss, the lock reading 6/9 and the next island as a preview.
# - saga-map-lock.png: a player on level 3 holding 7 stars; the autoplay bot plays it for
#   three stars and the next home screen opens the map by itself: the new stars fly into the
#   first island's lock, which dissolves at 9/9 before the bridge unfurls.
# - saga-map-settings.png: a player on level 8 with 18 stars whose map opened by itself, with
#   one territory colour per island, blue occupied platforms and multicoloured water served.
# Usage: tools/sagamap/make_pictures.sh [build/release/app/sinkhole]
set -e
bin=${1:-build/release/app/sinkhole}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
cat > "$work/service.json" <<'JSON'
{"remote_variables": {"B_STAR_SYSTEM": true, "B_SAGA_MAP": true}}
JSON
"$bin" --headless --seconds 3 --data-dir "$work/install" --service-config "$work/service.json" > /dev/null
cat > "$work/settings.json" <<'JSON'
{"remote_variables": {"B_STAR_SYSTEM": true, "B_SAGA_MAP": true, "I_SAGA_MAP_TERRITORY_COLOR": 3,
  "I_SAGA_MAP_OCCUPIED_COLOR": 2, "B_SAGA_MAP_MULTICOLORED_WATER": true}}
JSON
# A returning player with the given stars per level index, on level index 2 (or the second
# argument), the map asked for on the next home screen when a third argument is given.
progress() {
    rm -rf "$work/run" && cp -r "$work/install" "$work/run"
    python3 - "$work/run/save.db" "$1" "${2:-2}" "${3:-}" <<'PY'
import json, sqlite3, sys
db = sqlite3.connect(sys.argv[1])
def put(key, kind, value):
    db.execute("insert or replace into entries (key, type, value) values (?, ?, ?)", (key, kind, value))
put("level", "int", int(sys.argv[3]))
if sys.argv[4]:
    put("ShouldShowMenu", "bool", 1)
put("Level0", "int", 1)
put("TutorialLevelComplete", "bool", 1)
put("Onboarding", "int", 3)
put("StarEnabled", "bool", 1)
put("LatestUnlockedNode", "int", int(sys.argv[3]) + 1)
put("StarData", "text", json.dumps({"starInfo": [
    {"isUnlocked": True, "starsEarned": int(s), "starsRequiredToPlayNextLevel": 0} for s in sys.argv[2].split(",")]}))
db.commit()
PY
}
progress 3,3
# Level 3 offers its boss fight first: declined, then the LEVELS button.
printf '{"at":5.0,"do":"tap","target":"Canvas/BossLevelClaimPanel/Popup/NoThanksButton"}\n{"at":6.0,"do":"tap","target":"Canvas/StartPanel/LevelMenuButton"}\n' > "$work/open.jsonl"
"$bin" --seed 1 --data-dir "$work/run" --service-config "$work/service.json" --script "$work/open.jsonl" \
    --window 540x1170 --screenshot docs/images/saga-map.png --screenshot-at 7.5 --seconds 7.6 > /dev/null
progress 3,3,1
"$bin" --autoplay --seed 1 --data-dir "$work/run" --service-config "$work/service.json" \
    --window 540x1170 --screenshot docs/images/saga-map-lock.png --screenshot-at 47.9 --seconds 48 > /dev/null
progress 3,3,3,0,3,3,3,0 7 open
"$bin" --seed 1 --data-dir "$work/run" --service-config "$work/settings.json" \
    --window 540x1170 --screenshot docs/images/saga-map-settings.png --screenshot-at 4 --seconds 4.1 > /dev/null
