#!/usr/bin/env bash
# Runs clang-tidy with the checked-in .clang-tidy over the source folders (not tests/, bench/ or
# tools/), on a build directory's compile_commands.json. Exits non-zero when anything is found.
#
#   bash scripts/tidy.sh                      # every source folder, build dir build/tidy
#   bash scripts/tidy.sh engine/ui battle     # only these folders
#   bash scripts/tidy.sh -p build/debug ui    # another build dir (configured if it is missing)
#   bash scripts/tidy.sh --since REV          # only the sources changed since commit REV (CI
#                                             # passes .ci/tidy-base, the last fully tidy commit)
#
# The whole tree takes a while: the static analyser checks are slow on the large scene builders.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd -P)"

build="build/tidy"
since=""
while [ $# -gt 0 ]; do
  case "$1" in
    -p | --since)
      [ $# -ge 2 ] || { echo "usage: scripts/tidy.sh [-p BUILD_DIR] [--since REV] [FOLDER...]" >&2; exit 2; }
      if [ "$1" = "-p" ]; then build="$2"; else since="$2"; fi
      shift 2
      ;;
    *) break ;;
  esac
done

folders=("$@")
if [ ${#folders[@]} -eq 0 ]; then
  folders=(engine content core persistence services battle levels battle_flow inventory ui retention runner app)
fi
for f in "${folders[@]}"; do
  if [ ! -d "$f" ]; then
    echo "error: no folder '$f' in $root" >&2
    exit 2
  fi
done

for tool in run-clang-tidy clang-tidy; do
  if ! command -v "$tool" >/dev/null; then
    echo "error: $tool is missing (Debian package clang-tidy)" >&2
    exit 2
  fi
done

if [ ! -f "$build/compile_commands.json" ]; then
  echo "Configuring $build for its compile_commands.json"
  # File by file (no unity batches, no precompiled headers): clang-tidy reads the real sources.
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMD_SANITIZE=ON -DMD_BUILD_BENCH=ON \
    -DMD_UNITY=OFF -DMD_PCH=OFF \
    -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
fi

# One regex over the compile database's absolute paths: the .cpp files under the chosen folders.
alternatives=""
for f in "${folders[@]}"; do
  f="${f%/}"
  alternatives+="${alternatives:+|}${f//./\\.}"
done
regex="^${root}/(${alternatives})/.*\\.cpp\$"

if [ -n "$since" ]; then
  if ! git rev-parse --verify --quiet "$since^{commit}" >/dev/null; then
    echo "error: --since $since names no commit of this repository" >&2
    exit 2
  fi
  # The changed sources, and for a changed header the source beside it, which includes it (the
  # header filter reports what a header holds through the sources that include it).
  changed=()
  while IFS= read -r path; do
    case "$path" in
      *.h) source="${path%.h}.cpp" ;;
      *.cpp) source="$path" ;;
      *) continue ;;
    esac
    if [ -f "$source" ]; then changed+=("$source"); fi
  done < <(git diff --name-only "$since" -- "${folders[@]}")
  if [ ${#changed[@]} -eq 0 ]; then
    echo "clang-tidy: no source of ${folders[*]} changed since $since"
    exit 0
  fi
  files=""
  for path in $(printf '%s\n' "${changed[@]}" | sort -u); do
    files+="${files:+|}${path//./\\.}"
  done
  regex="^${root}/(${files})\$"
  echo "clang-tidy over the $(printf '%s\n' "${changed[@]}" | sort -u | wc -l) sources changed since $since"
fi

[ -n "$since" ] || echo "clang-tidy over ${folders[*]} ($build)"
if run-clang-tidy -p "$build" -j "$(nproc)" -quiet "$regex"; then
  echo "clang-tidy: no findings"
else
  echo "clang-tidy: findings above" >&2
  exit 1
fi
