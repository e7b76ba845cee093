#!/usr/bin/env bash
# Builds the game's Debian package: build/merge-defence_<version>_<arch>.deb, with the binary,
# the assets, the menu entry, the icon, the AppStream metadata and the manual page.
#
#   bash scripts/package.sh              from build/release (configured here when it is missing)
#   bash scripts/package.sh BUILD_DIR    from another Release build folder
#
# Then: sudo apt-get install ./build/merge-defence_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

build="${1:-build/release}"
if [ ! -f "$build/CMakeCache.txt" ]; then
  if [ "$build" = "build/release" ]; then
    cmake --preset release -DMD_BUILD_TESTS=OFF -DMD_BUILD_BENCH=OFF >/dev/null
  else
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMD_BUILD_TESTS=OFF \
      -DMD_BUILD_BENCH=OFF >/dev/null
  fi
fi
if ! grep -q '^CMAKE_BUILD_TYPE:STRING=Release$' "$build/CMakeCache.txt"; then
  echo "error: $build is not a Release build; the package ships the optimised game" >&2
  exit 2
fi
cmake --build "$build" --target merge-defence manual_page
rm -rf "$build/packages"
(cd "$build" && cpack -G DEB >/dev/null)
shopt -s nullglob
debs=("$build"/packages/merge-defence_*.deb)
if [ ${#debs[@]} -ne 1 ]; then
  echo "error: cpack made ${#debs[@]} packages in $build/packages, expected one" >&2
  exit 1
fi
mkdir -p build
rm -f build/merge-defence_*.deb
cp "${debs[0]}" build/
echo "build/$(basename "${debs[0]}")"
