#!/usr/bin/env bash
# Installs what is missing, builds the game in Release and starts it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release -DMD_BUILD_TESTS=OFF -DMD_BUILD_BENCH=OFF >/dev/null
cmake --build --preset release --target merge-defence
exec ./build/release/app/merge-defence "$@"
