#!/usr/bin/env bash
# Installs what is missing, builds the game in Release and starts it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# Configured with tests and benchmarks like every release build, so this build dir stays the one
# the benchmarks are built in; only the game is compiled here.
cmake --preset release >/dev/null
cmake --build --preset release --target merge-defence
exec ./build/release/app/merge-defence "$@"
