#!/usr/bin/env bash
# The tutorial video's pictures for the docs: the clip on a fresh install (the hole's first
# size-up), and the playable tutorial's start screen once the clip was confirmed by its button.
# Usage: tools/tutorialvideo/make_pictures.sh [build dir]   (run from the repository root)
set -eu
bin="${1:-build/release}/app/sinkhole"
out=docs/images
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

"$bin" --window 540x1170 --data-dir "$work/clip" --seconds 2.6 --screenshot "$out/tutorial-video.png" \
  --screenshot-at 2.55

echo '{"at":1.0,"do":"tap","target":"Canvas/TutorialVideo/Popup/OkayButton"}' >"$work/confirm.jsonl"
"$bin" --window 540x1170 --data-dir "$work/confirm" --script "$work/confirm.jsonl" --seconds 4.1 \
  --screenshot "$out/tutorial-demonstration.png" --screenshot-at 4
