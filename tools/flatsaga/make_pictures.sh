#!/bin/sh
# The flat saga map's two pictures in docs/images, from the real game with its QA switch
# (--flat-saga-map) and the star system served on:
#  - flat-saga-map.png: a player on level 15 with 20 stars opens the map by its start-screen
#    button (after declining the boss claim): the third section with the level in play, the
#    lock reading 20/21 above it, the cleared levels below with their stars;
#  - flat-saga-lock-open.png: the autoplay bot plays level 14 (index 13, none of its stars yet),
#    and on the next start screen the stars it won fly into the lock, which opens and fades the
#    fourth section in (the picture is taken as the section fades in, the lock gone).
# Usage: tools/flatsaga/make_pictures.sh [build/release/app/sinkhole]
set -e
bin=${1:-build/release/app/sinkhole}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
cat > "$work/service.json" <<'JSON'
{"remote_variables": {"B_STAR_SYSTEM": true}}
JSON
# An install past the tutorial at level index $1 with the stars of $2 (a JSON list per level).
install() {
    rm -rf "$work/install"
    "$bin" --headless --seconds 2 --data-dir "$work/install" --service-config "$work/service.json" > /dev/null
    python3 - "$work/install/save.db" "$1" "$2" <<'PY'
import json, sqlite3, sys
db = sqlite3.connect(sys.argv[1])
stars = json.loads(sys.argv[3])
table = {"starInfo": [{"isUnlocked": True, "starsEarned": s, "starsRequiredToPlayNextLevel": 0} for s in stars]}
for key, kind, value in [("level", "int", int(sys.argv[2])), ("Level0", "int", 1),
                         ("TutorialLevelComplete", "bool", 1), ("Onboarding", "int", 3),
                         ("IsFirstLaunch", "int", 0), ("StarEnabled", "bool", 1),
                         ("StarData", "text", json.dumps(table)), ("LatestUnlockedNode", "int", int(sys.argv[2]) + 1)]:
    db.execute("insert or replace into entries(key, type, value) values (?, ?, ?)", (key, kind, value))
db.commit()
PY
}
# 20 stars over levels 1-14: every ordinary level passed holds one to three.
install 14 '[3,3,2,0,2,2,2,1,0,1,1,1,0,2,0]'
cat > "$work/open.jsonl" <<'JSON'
{"at":2.5,"do":"tap","target":"Canvas/BossLevelClaimPanel/Popup/NoThanksButton"}
{"at":3.5,"do":"tap","target":"Canvas/StartPanel/FlatSagaMapButton"}
JSON
"$bin" --flat-saga-map --data-dir "$work/install" --service-config "$work/service.json" --script "$work/open.jsonl" \
    --window 540x1170 --screenshot docs/images/flat-saga-map.png --screenshot-at 4.6 --seconds 4.7 > /dev/null

install 13 '[3,3,3,0,3,2,2,1,0,1,1,1,0,0]'
"$bin" --flat-saga-map --autoplay --seed 3 --data-dir "$work/install" --service-config "$work/service.json" \
    --window 540x1170 --screenshot docs/images/flat-saga-lock-open.png --screenshot-at "${LOCK_AT:-64.4}" \
    --seconds "${LOCK_END:-64.45}" > /dev/null
