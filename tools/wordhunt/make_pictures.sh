#!/bin/sh
# The word hunt's two pictures in docs/images, from the real game: a fresh install with the
# word hunt on (and the additional reward), its first word BOOM missing only its M, plays
# level 11 (pattern 8, one letter tile) with the autoplay bot. The hole takes the M at about
# 7.6 s (the panel picture catches it flying to its slot) and the reward screen opens once the
# level's coins have landed (the picture is taken before the bot claims it).
# Usage: tools/wordhunt/make_pictures.sh [build/release/app/sinkhole]
set -e
bin=${1:-build/release/app/sinkhole}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
cat > "$work/service.json" <<'JSON'
{"remote_variables": {"B_LETTERS_COLLECTION": true, "B_LETTERS_COLLECTION_RV_ENABLED_TO_CLAIM_ADDITIONAL_REWARD": true}}
JSON
"$bin" --headless --seconds 3 --test-level 9 --data-dir "$work/install" --service-config "$work/service.json" > /dev/null
python3 - "$work/install/prefs.db" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("update entries set value = 'M' where key = 'WORD_HUNT_MissingLetters'")
db.commit()
PY
shot() {
    rm -rf "$work/run" && cp -r "$work/install" "$work/run"
    "$bin" --autoplay --seed 6 --test-level 10 --data-dir "$work/run" --service-config "$work/service.json" \
        --window 540x1170 --screenshot "$1" --screenshot-at "$2" --seconds "$3" > /dev/null
}
shot docs/images/word-hunt-panel.png 7.8 7.9
shot docs/images/word-hunt-reward.png 49.95 50.1
