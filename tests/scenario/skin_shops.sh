#!/usr/bin/env bash
# The skin shops through taps, as a player uses them: a gem skin with too few gems shakes and
# offers gems without charging; bought with enough gems it is owned, chosen and saved at once
# (a kill right after the purchase keeps it); an ad skin unlocks after its ads with the
# progress moving 0 -> 33 -> 66 -> 100; a weapon look chosen in the weapon shop survives a
# restart; no tap on a shop starts play.
set -u
bin="$1"
work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill -9 "$pid" 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
missed() { grep -q "no active element" "$1" && fail "a tap missed: $(grep 'no active element' "$1")"; }

echo '{"remote_variables": {"I_HOMESCREEN_GEMS_RV_VALUE": 50}}' >"$work/service.json"

# The shops' buttons show a player past the first sessions: the tutorial level won, the
# upgrades taught, three plays won, on the third level (whose boss offer was answered before).
returning_player() {  # returning_player <data dir>
  "$bin" --headless --seconds 0.2 --data-dir "$1" 2>/dev/null || fail "seeding $1"
  python3 - "$1/save.db" <<'PY' || fail "writing the save of $1"
import sqlite3, sys
con = sqlite3.connect(sys.argv[1])
for key, kind, value in [("level", "int", 2), ("Level0", "int", 1), ("TutorialLevelComplete", "bool", 1),
                         ("IsFirstLaunch", "int", 0), ("GameSessions", "int", 2), ("Onboarding", "int", 3),
                         ("UnlockPlays", "int", 3), ("CurrentBossLevel", "int", 2), ("BossLevelActive", "int", 0)]:
    con.execute("INSERT INTO entries(key, type, value) VALUES(?, ?, ?) ON CONFLICT(key) DO UPDATE SET "
                "type = excluded.type, value = excluded.value", (key, kind, value))
con.commit()
PY
}
for name in short buy ads weapon; do returning_player "$work/$name"; done

# 1. Too few gems: the card shakes, the gems offer opens, nothing is charged.
cat >"$work/short.jsonl" <<'SCRIPT'
{"at":1.0,"do":"tap","target":"Canvas/StartPanel/SkinShopButton"}
{"at":1.6,"do":"tap","target":"Canvas/HoleShop/Panel/Tabs/Tab_1"}
{"at":2.2,"do":"tap","target":"Canvas/HoleShop/Panel/Scroll/Content_1/HoleSkin_Tiger"}
SCRIPT
"$bin" --headless --seconds 3 --data-dir "$work/short" --script "$work/short.jsonl" --events "$work/short.events" \
  --dump-save "$work/short.save" --dump-state "$work/short.state" 2>"$work/short.log" || fail "short run: $(cat "$work/short.log")"
missed "$work/short.log"
grep -q '"placement":"NotEnoughGemsPopup_Skins"' "$work/short.events" || fail "no gems offer"
python3 - "$work/short.save" "$work/short.state" <<'PY' || exit 1
import json, sys
save = json.load(open(sys.argv[1]))["save"]
state = json.load(open(sys.argv[2]))
assert save.get("GemsOwned", {}).get("value", "0") == "0", save.get("GemsOwned")
items = json.loads(save["ShopData"]["value"])["shopItems"]
tiger = [i for i in items if i["UID"] == "HoleSkin_Tiger"][0]
assert not tiger["isUnlocked"], tiger
assert state["holeSkin"] == "HoleSkin_Classic", state["holeSkin"]
assert state["started"] is False, "a tap on the shop must not start play"
PY

# 2. Gems from the offer, then the purchase; the run is killed as soon as it reports it.
cat >"$work/buy.jsonl" <<'SCRIPT'
{"at":1.0,"do":"tap","target":"Canvas/StartPanel/SkinShopButton"}
{"at":1.6,"do":"tap","target":"Canvas/HoleShop/Panel/Tabs/Tab_1"}
{"at":2.2,"do":"tap","target":"Canvas/HoleShop/Panel/Scroll/Content_1/HoleSkin_Tiger"}
{"at":5.0,"do":"tap","target":"Canvas/GemsOfferPanel/Popup/ClaimButton"}
{"at":6.5,"do":"tap","target":"Canvas/GemsOfferPanel/Popup/CloseButton"}
{"at":7.5,"do":"tap","target":"Canvas/HoleShop/Panel/Scroll/Content_1/HoleSkin_Tiger"}
SCRIPT
"$bin" --headless --seconds 100000 --data-dir "$work/buy" --script "$work/buy.jsonl" \
  --service-config "$work/service.json" 2>"$work/buy.log" &
pid=$!
for _ in $(seq 1 3000); do
  grep -q 'bought for' "$work/buy.log" && break
  kill -0 "$pid" 2>/dev/null || fail "the buying run ended early: $(cat "$work/buy.log")"
  sleep 0.01
done
kill -9 "$pid"
wait "$pid" 2>/dev/null
pid=
grep -q 'Hole skin "HoleSkin_Tiger" bought for 40 gems' "$work/buy.log" || fail "no purchase: $(cat "$work/buy.log")"
missed "$work/buy.log"
"$bin" --headless --seconds 1 --data-dir "$work/buy" --dump-save "$work/buy.save" --dump-state "$work/buy.state" \
  2>"$work/buy2.log" || fail "run after the kill: $(cat "$work/buy2.log")"
python3 - "$work/buy.save" "$work/buy.state" <<'PY' || exit 1
import json, sys
save = json.load(open(sys.argv[1]))["save"]
state = json.load(open(sys.argv[2]))
items = json.loads(save["ShopData"]["value"])["shopItems"]
tiger = [i for i in items if i["UID"] == "HoleSkin_Tiger"][0]
assert tiger["isUnlocked"], "the bought skin was lost to the kill"
assert save["ActiveItem"]["value"] == 8, save["ActiveItem"]
assert save["GemsOwned"]["value"] == "10", save["GemsOwned"]
assert state["holeSkin"] == "HoleSkin_Tiger", state["holeSkin"]
PY

# 3. Three ads toward an ad skin.
cat >"$work/ads.jsonl" <<'SCRIPT'
{"at":1.0,"do":"tap","target":"Canvas/StartPanel/SkinShopButton"}
{"at":1.6,"do":"tap","target":"Canvas/HoleShop/Panel/Tabs/Tab_2"}
{"at":2.2,"do":"tap","target":"Canvas/HoleShop/Panel/Scroll/Content_2/HoleSkin_Rainbow"}
{"at":4.0,"do":"tap","target":"Canvas/HoleShop/Panel/Scroll/Content_2/HoleSkin_Rainbow"}
{"at":6.0,"do":"tap","target":"Canvas/HoleShop/Panel/Scroll/Content_2/HoleSkin_Rainbow"}
SCRIPT
"$bin" --headless --seconds 1 --data-dir "$work/ads" --dump-state "$work/ads0.state" 2>/dev/null || fail "ads: first run"
python3 -c "import json,sys; s=json.load(open(sys.argv[1])); assert s['holeSkinProgress'][0]==0, s['holeSkinProgress']" \
  "$work/ads0.state" || fail "the ad skin does not start at 0"
"$bin" --headless --seconds 7 --data-dir "$work/ads" --script "$work/ads.jsonl" --dump-state "$work/ads.state" \
  2>"$work/ads.log" || fail "ads run: $(cat "$work/ads.log")"
missed "$work/ads.log"
percents=$(grep -o 'HoleSkin_Rainbow": [0-9]/3 ads watched ([0-9]*%)' "$work/ads.log" | grep -o '([0-9]*%)' | tr -d '()%' | tr '\n' ' ')
[ "$percents" = "33 66 100 " ] || fail "ad progress was '$percents', not 33 66 100"
python3 -c "import json,sys; s=json.load(open(sys.argv[1])); assert s['holeSkin']=='HoleSkin_Rainbow', s['holeSkin']" \
  "$work/ads.state" || fail "the unlocked ad skin is not chosen"

# 4. A weapon look: the realistic card (too few gems) is not chosen; two ads for the crazy look
# are, and it survives a restart.
cat >"$work/weapon.jsonl" <<'SCRIPT'
{"at":1.0,"do":"tap","target":"Canvas/StartPanel/WeaponShopButton"}
{"at":2.0,"do":"tap","target":"Canvas/WeaponShop/Panel/Scroll/Content/Set_Bullet/WeaponSkin_Bullet_Realistic/Button"}
{"at":4.5,"do":"tap","target":"Canvas/GemsOfferPanel/Popup/CloseButton"}
{"at":5.5,"do":"tap","target":"Canvas/WeaponShop/Panel/Scroll/Content/Set_Bullet/WeaponSkin_Bullet_Crazy/Button"}
{"at":7.5,"do":"tap","target":"Canvas/WeaponShop/Panel/Scroll/Content/Set_Bullet/WeaponSkin_Bullet_Crazy/Button"}
SCRIPT
"$bin" --headless --seconds 8.5 --data-dir "$work/weapon" --script "$work/weapon.jsonl" --dump-state "$work/w1.state" \
  2>"$work/w1.log" || fail "weapon run: $(cat "$work/w1.log")"
missed "$work/w1.log"
"$bin" --headless --seconds 1 --data-dir "$work/weapon" --dump-state "$work/w2.state" 2>/dev/null || fail "weapon restart"
python3 - "$work/w1.state" "$work/w2.state" <<'PY' || exit 1
import json, sys
for path in sys.argv[1:]:
    s = json.load(open(path))
    assert s["weaponSkins"][0] == 2, (path, s["weaponSkins"])
    assert s["weaponLooksOnLevel"][0] == 2, (path, s["weaponLooksOnLevel"])
PY
echo ok
