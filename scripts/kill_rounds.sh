#!/usr/bin/env bash
# Kills the real game at random moments and before chosen writes, and checks each save it
# leaves (see kill_rounds/kill_rounds.py). Without arguments: the bounded sweep CI runs.
#   bash scripts/kill_rounds.sh [--game build/release/app/merge-defence] [kill_rounds.py options]
# The full figures: --rounds 1000 --sweep
set -euo pipefail
cd "$(dirname "$0")/.."
game=build/release/app/merge-defence
if [[ "${1:-}" == "--game" ]]; then
    game=$2
    shift 2
fi
preload=$(mktemp -d)/write_counter.so
cc -shared -fPIC -O2 -Wall -Werror -o "$preload" scripts/kill_rounds/write_counter.c -ldl
# CI runs the deterministic sweep only (a seeded run killed before chosen writes): random
# moments depend on the machine's speed, so they are for runs by hand.
if [[ $# -eq 0 ]]; then
    set -- --sweep --sweep-stride 1 --jobs 2
fi
python3 scripts/kill_rounds/kill_rounds.py --game "$game" --preload "$preload" "$@"
