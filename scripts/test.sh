#!/usr/bin/env bash
# What CI runs, one phase after another; any failing phase stops the script and fails it.
#   install        what is missing (scripts/setup.sh)
#   format         the format check, and every include against the layer order
#   sanitizer      one clang build with AddressSanitizer and UndefinedBehaviorSanitizer that
#                  holds the whole test suite and the fuzz targets (the game is compiled once for
#                  both); then its tests, and each fuzz target for MD_FUZZ_SECONDS (20 by default)
#   release        the optimised gcc build (game, tests, benchmarks; -O3 finds warnings the other
#                  build does not) and its tests, which must be the same tests as under the
#                  sanitizers
#   afterwards     the Debian package is built, installed, validated, played and removed;
#                  reminders reach a desktop notification service; the bounded kill sweep;
#                  clang-tidy over the sources changed since .ci/tidy-base
# Each phase prints its wall time as it ends, and a table of them closes the run.
#
# A new check is one line in the list at the bottom: `phase "name" command args...`.
set -euo pipefail
cd "$(dirname "$0")/.."

phase_names=()
phase_ms=()
now_ms() { echo $(($(date +%s%N) / 1000000)); }
run_start=$(now_ms)

seconds() { printf '   %-32s %6d.%d s\n' "$1" $(($2 / 1000)) $(($2 % 1000 / 100)); }
print_times() {
  echo "== phase times (wall)"
  local i
  for i in "${!phase_names[@]}"; do
    seconds "${phase_names[$i]}" "${phase_ms[$i]}"
  done
  seconds "total" $(($(now_ms) - run_start))
}

# phase NAME COMMAND...: runs the command as one timed phase of the run.
phase() {
  local name="$1"
  shift
  echo "== $name"
  local start rc
  start=$(now_ms)
  # In a subshell of its own so that set -e holds inside phase functions too.
  set +e
  (
    set -e
    "$@"
  )
  rc=$?
  set -e
  phase_names+=("$name")
  phase_ms+=($(($(now_ms) - start)))
  seconds "$name took" "${phase_ms[-1]}"
  if [ "$rc" -ne 0 ]; then
    echo "== FAILED: $name (exit $rc)" >&2
    print_times
    exit "$rc"
  fi
}

# The number of tests each build ran, from ctest's closing line; the two must be the same suite.
counts=$(mktemp -d)
trap 'rm -rf "$counts"' EXIT
run_tests() {
  ctest --preset "$1" -j "$(nproc)" 2>&1 | tee "$counts/$1.log"
  grep -oE 'tests passed, [0-9]+ tests failed out of [0-9]+' "$counts/$1.log" | grep -oE '[0-9]+$' \
    >"$counts/$1"
}
same_tests() {
  local debug release
  debug=$(cat "$counts/debug")
  release=$(cat "$counts/release")
  echo "tests run: $debug under the sanitizers, $release in Release"
  if [ "$debug" -eq 0 ] || [ "$debug" != "$release" ]; then
    echo "error: the sanitizer build and the Release build must run the same tests" >&2
    return 1
  fi
}

# A CI clone is built once and never again, so each library and test program is compiled as one
# unity batch (the least work in all); a developer's build keeps small batches for quick rebuilds.
if [[ "${CI:-}" == "true" ]]; then unity_batch=0; else unity_batch=8; fi
configure() { cmake --preset "$@" -DMD_UNITY_BATCH="$unity_batch" >/dev/null; }
build() { cmake --build --preset "$1"; }
# A CI machine has no use for the sanitizer build once its tests and fuzzers ran.
drop_on_ci() { if [[ "${CI:-}" == "true" ]]; then rm -rf "$1"; fi; }
disk() { df -h . | tail -1 | awk '{print "disk: " $4 " free on " $6}'; }

phase "install" bash scripts/setup.sh
# The sanitizer build needs a few gigabytes; say so up front rather than failing half way.
disk
phase "format" bash scripts/format.sh --check
phase "layer includes" python3 scripts/check_layers.py
phase "sanitizer configure" configure debug
phase "sanitizer build" build debug
phase "sanitizer tests" run_tests debug
phase "fuzz (${MD_FUZZ_SECONDS:-20} s a target)" \
  env MD_FUZZ_BUILD=build/debug bash scripts/fuzz.sh "${MD_FUZZ_SECONDS:-20}"
drop_on_ci build/debug
# Named on the command line, so a build/release configured without tests or benchmarks gets them.
phase "release configure" configure release -DMD_BUILD_TESTS=ON -DMD_BUILD_BENCH=ON
phase "release build" build release
phase "release tests" run_tests release
phase "same tests in both builds" same_tests
phase "Debian package" bash scripts/package_check.sh build/release
phase "desktop notifications" bash scripts/desktop_notifications/check.sh
phase "kill sweep" bash scripts/kill_rounds.sh
phase "clang-tidy on what changed" bash scripts/tidy.sh --since "$(cat .ci/tidy-base)"
print_times
