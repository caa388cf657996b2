#!/usr/bin/env bash
# The language chosen through the settings panel by tapping is saved, changes the texts, and
# comes back after a restart; a tap on the panel never starts play.
set -u
bin="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cat >"$work/pick-french.jsonl" <<'SCRIPT'
{"at":1.0,"do":"tap","target":"Canvas/StartPanel/SettingsButton"}
{"at":2.0,"do":"tap","target":"Canvas/StartPanel/SettingsPanel/LanguageDropdown"}
{"at":3.0,"do":"tap","target":"Canvas/StartPanel/SettingsPanel/LanguageDropdown/Dropdown List/Content/Item 1: French"}
SCRIPT
"$bin" --headless --seconds 5 --data-dir "$work/data" --script "$work/pick-french.jsonl" \
  --dump-save "$work/save.json" --dump-state "$work/state1.json" 2>"$work/log1" || fail "first run: $(cat "$work/log1")"
grep -q "no active element" "$work/log1" && fail "a tap missed: $(grep 'no active element' "$work/log1")"
python3 - "$work/save.json" "$work/state1.json" <<'PY' || exit 1
import json, sys
save = json.load(open(sys.argv[1]))["save"]
state = json.load(open(sys.argv[2]))
assert save.get("SelectedLanguage", {}).get("value") == 1, save.get("SelectedLanguage")
assert state["language"] == 1, state["language"]
assert state["started"] is False, "a tap on the settings must not start play"
PY
"$bin" --headless --seconds 2 --data-dir "$work/data" --dump-state "$work/state2.json" 2>"$work/log2" || fail "second run"
python3 -c "import json,sys; s=json.load(open(sys.argv[1])); assert s['language']==1, s['language']" "$work/state2.json" \
  || fail "the language did not survive a restart"
echo ok
