#!/usr/bin/env bash
# Installs what is missing, builds Release and starts the game in a window.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup-deps
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target sinkhole
exec build/release/app/sinkhole "$@"
