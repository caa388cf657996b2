#!/usr/bin/env bash
# The QA command line end to end: exit codes, bad input, and byte-identical reruns.
set -u
bin="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$bin" --help >/dev/null || fail "--help"
"$bin" --frobnicate 2>/dev/null && fail "an unknown flag must fail"
"$bin" --headless --seconds nope 2>/dev/null && fail "a bad value must fail"

printf '{"at":0.5,"do":"touch","x":0.5,"y":0.5}\n{"do":"nonsense"}\n' >"$work/bad.jsonl"
out=$("$bin" --headless --seconds 1 --script "$work/bad.jsonl" 2>&1) && fail "a malformed script must fail"
grep -q "line 2" <<<"$out" || fail "the error names the line: $out"

printf '{"at":0.5,"do":"touch","x":0.5,"y":0.5}\n{"at":1,"do":"release"}\n{"at":1.5,"do":"key","key":"R"}\n' >"$work/ok.jsonl"
for run in a b; do
  mkdir -p "$work/$run"
  "$bin" --headless --seconds 5 --seed 7 --data-dir "$work/$run/data" --script "$work/ok.jsonl" \
    --events "$work/$run/e.jsonl" --dump-state "$work/$run/s.json" --dump-save "$work/$run/save.json" \
    --dump-settings "$work/$run/t.json" 2>"$work/$run/log" || fail "run $run exited $?: $(cat "$work/$run/log")"
done
[ -s "$work/a/s.json" ] || fail "no state dump"
for f in s.json e.jsonl save.json t.json; do
  [ -e "$work/a/$f" ] || continue
  cmp -s "$work/a/$f" "$work/b/$f" || fail "$f differs between identical runs"
done
echo "ok"
