#!/bin/sh
# The hole workload on our engine against the Godot 3 peer, interleaved: for each of 5 rounds the
# peer and ours run once per resting mode, one after the other, so both see the same machine load.
# Prints every run's line, then per mode the medians and the ratios (peer step time / ours, our
# peak memory / the peer's).
#
#   bench/compare_peer.sh [N]      N defaults to 300
#
# PEER_DIR names the peer's folder (default ../shared/peers/godot next to the repository, or one
# level further up for a worktree); HOLE_WORKLOAD names our binary (default build/release/bench).
set -eu

N=${1:-300}
ROUNDS=${ROUNDS:-5}
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BIN=${HOLE_WORKLOAD:-$ROOT/build/release/bench/hole_workload}
if [ -z "${PEER_DIR:-}" ]; then
	for d in "$ROOT/../shared/peers/godot" "$ROOT/../../shared/peers/godot"; do
		[ -x "$d/run.sh" ] && { PEER_DIR=$d; break; }
	done
fi
[ -n "${PEER_DIR:-}" ] && [ -x "$PEER_DIR/run.sh" ] || { echo "compare_peer: no peer run.sh (set PEER_DIR)" >&2; exit 2; }
[ -x "$BIN" ] || { echo "compare_peer: $BIN is missing; build the release preset first" >&2; exit 2; }

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

field() { # field NAME < line
	sed -n "s/.* $1=\([0-9.]*\).*/\1/p"
}

median() { # median FILE
	sort -g "$1" | awk '{ v[NR] = $1 } END { if (NR == 0) print "nan"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

for round in $(seq 1 "$ROUNDS"); do
	for mode in kinematic static; do
		peer_args=""
		[ "$mode" = static ] && peer_args="--rest-mode=static"
		# shellcheck disable=SC2086
		pline=$(PEER_OUT="$out/peer" "$PEER_DIR/run.sh" "$N" $peer_args | tail -1)
		oline=$("$BIN" --n "$N" --rest-mode=$mode | tail -1)
		echo "round $round $mode: $pline"
		echo "round $round $mode: $oline"
		for who in peer ours; do
			[ $who = peer ] && line=$pline || line=$oline
			echo "$line" | field step_mean_us >>"$out/$who-$mode-mean"
			echo "$line" | field step_p95_us >>"$out/$who-$mode-p95"
			echo "$line" | field peak_rss_kb >>"$out/$who-$mode-rss"
			echo "$line" | field swallowed >>"$out/$who-$mode-swallowed"
		done
	done
done

echo
printf '%-10s %6s %14s %14s %12s %12s %14s %14s %9s %9s %11s\n' mode N peer_mean_us our_mean_us peer_p95_us our_p95_us peer_rss_kb our_rss_kb swallowed speedup memory
for mode in kinematic static; do
	pm=$(median "$out/peer-$mode-mean"); om=$(median "$out/ours-$mode-mean")
	pp=$(median "$out/peer-$mode-p95"); op=$(median "$out/ours-$mode-p95")
	pr=$(median "$out/peer-$mode-rss"); or=$(median "$out/ours-$mode-rss")
	ps=$(median "$out/peer-$mode-swallowed"); os=$(median "$out/ours-$mode-swallowed")
	awk -v mode="$mode" -v n="$N" -v pm="$pm" -v om="$om" -v pp="$pp" -v op="$op" -v pr="$pr" -v or="$or" \
		-v ps="$ps" -v os="$os" 'BEGIN {
		printf "%-10s %6d %14.1f %14.1f %12.1f %12.1f %14d %14d %4d/%-4d %8.1fx %10.3fx\n",
			mode, n, pm, om, pp, op, pr, or, ps, os, pm / om, or / pr }'
done
echo "speedup = peer step mean / ours; memory = our peak RSS / the peer's (medians of $ROUNDS rounds)"
