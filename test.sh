#!/usr/bin/env bash
# Installs what is missing, builds Release and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup-deps
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
jobs=$(nproc)
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs"
ctest --preset release -j "$jobs" "$@"
# The browser build and its headless-Chromium test.
scripts/test-web
