#!/usr/bin/env bash
# What CI runs: installs what is missing, checks the formatting, builds everything with the
# sanitizers on and runs the whole test suite, then builds and tests everything again in Release,
# where the optimiser finds warnings the debug build does not. Between the two it runs each fuzz
# target for a short time (MD_FUZZ_SECONDS each, 20 by default). After the release tests it checks
# that reminders reach a desktop notification service, then kills the release game in a bounded
# number of rounds to check its save. Any failing step fails the script.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

# The sanitizer build needs a few gigabytes (its debug sections are compressed); say so up front
# rather than failing half way through a link.
df -h . | tail -1 | awk '{print "== disk: " $4 " free on " $6}'

echo "== formatting"
bash scripts/format.sh --check

echo "== debug build with sanitizers, whole test suite"
cmake --preset debug >/dev/null
cmake --build --preset debug
ctest --preset debug -j "$(nproc)"
# A CI machine has no use for the sanitizer build after its tests; its disk goes to the rest.
if [[ "${CI:-}" == "true" ]]; then rm -rf build/debug; fi

echo "== fuzzing, ${MD_FUZZ_SECONDS:-20} s per target"
bash scripts/fuzz.sh "${MD_FUZZ_SECONDS:-20}"

# Named on the command line, so a build/release configured without tests or benchmarks gets them.
echo "== release build (game, tests, benchmarks) and its tests"
cmake --preset release -DMD_BUILD_TESTS=ON -DMD_BUILD_BENCH=ON >/dev/null
cmake --build --preset release
ctest --preset release -j "$(nproc)"

echo "== the Debian package: built, installed, validated, played from the PATH, removed"
bash scripts/package_check.sh build/release

echo "== reminders reach the desktop's notification service (a private session bus)"
bash scripts/desktop_notifications/check.sh

echo "== kill rounds on the release game (bounded; the full figures: see docs/save.md)"
bash scripts/kill_rounds.sh
