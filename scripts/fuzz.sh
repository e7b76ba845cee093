#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer and
# float-cast-overflow) and runs each for a bounded time, as many at once as there are cores. Fails
# when a target finds a crash, a hang or a breach of its checks; the input that did it is kept in
# build/fuzz/artifacts/<target>/ and the output in build/fuzz/logs/<target>.log.
#
#   bash scripts/fuzz.sh                   every target, 30 s each
#   bash scripts/fuzz.sh 600 tuning date   the named targets, 600 s each
#
# The targets are built in build/fuzz (optimised, for the most runs a second), or, with
# MD_FUZZ_BUILD=DIR, in an already configured build folder that has MD_FUZZ on: CI uses the
# sanitizer build (build/debug), which holds the targets beside the tests, so the game is compiled
# once for both. Every target tools/fuzz/CMakeLists.txt declares is run; the build lists them in
# fuzz_targets.txt.
#
# An input that runs longer than MD_FUZZ_TIMEOUT seconds (10 by default) counts as a hang; on a
# machine too busy to give the fuzzers their share, raise it for long runs so a stall of the machine
# is not reported as a hang of the game.
#
# The seed corpus in tools/fuzz/corpus/<target>/ is copied into build/fuzz/corpus/<target>/, which
# grows between runs; the seeds in the repository stay as they are.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-30}"
hang_seconds="${MD_FUZZ_TIMEOUT:-10}"
shift || true
targets=("$@")
if ! [[ "$hang_seconds" =~ ^[0-9]+$ ]] || [ "$hang_seconds" -lt 1 ]; then
  echo "error: MD_FUZZ_TIMEOUT is a whole number of seconds, found '$hang_seconds'" >&2
  exit 2
fi
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -lt 1 ]; then
  echo "error: the time per target is a whole number of seconds, found '$seconds'" >&2
  exit 2
fi

if ! command -v clang++ >/dev/null; then
  echo "error: clang++ is missing (scripts/setup.sh installs it)" >&2
  exit 1
fi

build="${MD_FUZZ_BUILD:-build/fuzz}"
if [ -n "${MD_FUZZ_BUILD:-}" ]; then
  if ! grep -q '^MD_FUZZ:BOOL=ON' "$build/CMakeCache.txt" 2>/dev/null; then
    echo "error: MD_FUZZ_BUILD=$build is not a configured build with MD_FUZZ=ON" \
      "(cmake --preset debug makes one)" >&2
    exit 2
  fi
else
  CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMD_SANITIZE=ON \
    -DMD_FUZZ=ON -DMD_BUILD_TESTS=OFF -DMD_BUILD_BENCH=OFF >/dev/null
fi
known=()
mapfile -t known < <(grep -v '^$' "$build/fuzz_targets.txt")
if [ ${#targets[@]} -eq 0 ]; then targets=("${known[@]}"); fi
build_targets=()
for t in "${targets[@]}"; do
  if ! printf '%s\n' "${known[@]}" | grep -qx -- "$t"; then
    echo "error: no fuzz target '$t'; the targets are: ${known[*]}" >&2
    exit 2
  fi
  build_targets+=("fuzz_$t")
done
cmake --build "$build" --target "${build_targets[@]}"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
mkdir -p build/fuzz/logs
jobs_at_once="$(nproc)"
pids=()
names=()
run_one() {
  local t="$1"
  local corpus="build/fuzz/corpus/$t"
  local artifacts="build/fuzz/artifacts/$t"
  mkdir -p "$corpus" "$artifacts"
  cp -n tools/fuzz/corpus/"$t"/* "$corpus"/ 2>/dev/null || true
  # -timeout catches a hang; -rss_limit_mb a loader that grows without bound.
  "$build/tools/fuzz/fuzz_$t" "$corpus" -max_total_time="$seconds" -timeout="$hang_seconds" \
    -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 \
    -artifact_prefix="$artifacts/" >"build/fuzz/logs/$t.log" 2>&1
}

failed=0
summarise() {
  local t="$1" rc="$2"
  local execs
  execs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "build/fuzz/logs/$t.log" | grep -o '[0-9]*$' || echo '?')"
  if [ "$rc" -eq 0 ]; then
    echo "fuzz $t: ok, $execs runs in ${seconds} s"
  else
    echo "fuzz $t: FAILED (exit $rc); see build/fuzz/logs/$t.log and build/fuzz/artifacts/$t/"
    grep -m 5 -E 'ERROR|runtime error|fuzz check failed|SUMMARY' "build/fuzz/logs/$t.log" || true
    failed=1
  fi
}

for t in "${targets[@]}"; do
  if [ ${#pids[@]} -ge "$jobs_at_once" ]; then
    rc=0
    wait "${pids[0]}" || rc=$?
    summarise "${names[0]}" "$rc"
    pids=("${pids[@]:1}")
    names=("${names[@]:1}")
  fi
  run_one "$t" &
  pids+=("$!")
  names+=("$t")
done
for i in "${!pids[@]}"; do
  rc=0
  wait "${pids[$i]}" || rc=$?
  summarise "${names[$i]}" "$rc"
done
exit "$failed"
