#!/usr/bin/env bash
# CI's check of the Debian package, as a player's machine meets it: builds it from the Release
# build, installs it with apt-get, validates the installed menu entry and AppStream metadata,
# runs the installed game from the PATH (its version, and a short headless battle that must read
# its assets from share/), opens the manual page, then removes the package again.
set -euo pipefail
cd "$(dirname "$0")/.."

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null && sudo -n true 2>/dev/null; then sudo_cmd=(sudo); else
    echo "package check skipped: installing a package needs root or sudo"
    exit 0
  fi
fi
if dpkg-query -W -f='${Status}' merge-defence 2>/dev/null | grep -q 'install ok installed'; then
  echo "error: merge-defence is already installed on this machine; the check would replace it" >&2
  exit 1
fi

deb="$(bash scripts/package.sh "${1:-build/release}" | tail -1)"
echo "package: $deb ($(du -h "$deb" | cut -f1))"
dpkg-deb --field "$deb" Depends

scratch="$(mktemp -d)"
remove() {
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq merge-defence \
    >/dev/null 2>&1 || true
  rm -rf "$scratch"
}
trap remove EXIT
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
  "./$deb" >/dev/null

id=org.mergedefence.MergeDefence
desktop-file-validate "/usr/share/applications/$id.desktop"
echo "desktop entry: valid"
appstreamcli validate --no-net "/usr/share/metainfo/$id.metainfo.xml"
test -f "/usr/share/icons/hicolor/scalable/apps/$id.svg"

command -v merge-defence
merge-defence --version
# From a folder far from the source tree, so the assets can only come from share/.
(cd "$scratch" && strace -f -qq -e trace=openat -o "$scratch/opened" \
  merge-defence --headless --autoplay --seconds 20 --save-dir "$scratch/save" \
  --dump-state "$scratch/state.json" >"$scratch/log" 2>&1) ||
  { cat "$scratch/log" >&2; echo "error: the installed game failed" >&2; exit 1; }
grep -q '"/usr/share/merge-defence/game_settings.json"' "$scratch/opened" ||
  { echo "error: the installed game did not read its assets from /usr/share/merge-defence" >&2; exit 1; }
grep -q '"gameState"' "$scratch/state.json"
echo "installed game: ran headless on the assets in /usr/share/merge-defence"

man -w merge-defence
MANPAGER=cat MANWIDTH=80 man merge-defence 2>/dev/null | grep -q 'EXIT STATUS' ||
  { echo "error: man merge-defence shows no manual page" >&2; exit 1; }
echo "manual page: opens"
