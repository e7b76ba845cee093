#!/usr/bin/env bash
# Formats the game's own sources (*.h and *.cpp) with the checked-in .clang-format.
#
#   bash scripts/format.sh           # rewrites every file that is not formatted, in place
#   bash scripts/format.sh --check   # changes nothing; lists the unformatted files, fails if any
#
# The style is pinned to Debian's clang-format 14; other versions may format a few lines apart.
set -euo pipefail
cd "$(dirname "$0")/.."

check=false
case "${1:-}" in
  "") ;;
  --check) check=true ;;
  *) echo "usage: scripts/format.sh [--check]" >&2; exit 2 ;;
esac

if ! command -v clang-format >/dev/null; then
  echo "error: clang-format is missing (Debian package clang-format)" >&2
  exit 2
fi
version="$(clang-format --version)"
if [[ "$version" != *"version 14."* ]]; then
  echo "warning: the style is kept with clang-format 14; this is: $version" >&2
fi
if ! clang-format --dump-config >/dev/null; then
  echo "error: clang-format cannot read .clang-format (see above)" >&2
  exit 2
fi

folders=()
for f in engine content core persistence services battle levels battle_flow inventory ui retention runner app \
         tests bench tools; do
  if [ -d "$f" ]; then folders+=("$f"); fi
done
mapfile -d '' files < <(find "${folders[@]}" -type f \( -name '*.h' -o -name '*.cpp' \) -print0 |
                        sort -z)
jobs="$(nproc)"

if ! $check; then
  printf '%s\0' "${files[@]}" | xargs -0 -P "$jobs" -n 16 clang-format -i
  echo "clang-format: ${#files[@]} files formatted"
  exit 0
fi

# One clang-format per file, so a file name is printed exactly when that file needs formatting.
check_one='clang-format --dry-run --Werror "$1" >/dev/null 2>&1 || echo "$1"'
mapfile -t unformatted < <(printf '%s\0' "${files[@]}" |
                           xargs -0 -P "$jobs" -I{} sh -c "$check_one" _ {} | sort)
if [ ${#unformatted[@]} -eq 0 ]; then
  echo "clang-format: all ${#files[@]} files are formatted"
  exit 0
fi
printf '%s\n' "${unformatted[@]}" >&2
echo "clang-format: ${#unformatted[@]} of ${#files[@]} files need formatting;" \
  "run bash scripts/format.sh" >&2
exit 1
