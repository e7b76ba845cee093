#!/usr/bin/env python3
"""Checks every #include of the game's sources against the layer order of docs/architecture.md.

A folder may include its own headers and those of the folders listed above it in the layer block
of that page, never one below; only engine/backend/sdl includes SDL. Tests and benchmarks may
include any layer. Prints one line per breach (file:line: what and why) and exits 1 if any.

    python3 scripts/check_layers.py            the repository this script is in
    python3 scripts/check_layers.py --root DIR another checkout
"""
import argparse
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.MULTILINE)
SKIPPED = ("tests", "bench", "build", ".git")
SDL_FOLDER = "engine/backend/sdl"


def layer_order(root):
    """The folders of the layer block in docs/architecture.md, lowest first."""
    page = (root / "docs" / "architecture.md").read_text(encoding="utf-8")
    section = page.split("## Layers", 1)
    if len(section) < 2 or "```" not in section[1]:
        sys.exit("check_layers: docs/architecture.md has no layer block under '## Layers'")
    block = section[1].split("```")[1]
    folders = [m.group(1) for m in re.finditer(r"^([a-z_]+(?:/[a-z_]+)*)/\s", block, re.MULTILINE)]
    if not folders:
        sys.exit("check_layers: the layer block of docs/architecture.md names no folders")
    return folders


def owner(path, folders):
    """The listed folder a path belongs to: the longest listed prefix, or None."""
    best = None
    for folder in folders:
        if path == folder or path.startswith(folder + "/"):
            if best is None or len(folder) > len(best):
                best = folder
    return best


def breaches(root, folders):
    rank = {folder: i for i, folder in enumerate(folders)}
    for source in sorted(root.rglob("*")):
        if source.suffix not in (".h", ".cpp") or not source.is_file():
            continue
        rel = source.relative_to(root).as_posix()
        if rel.split("/", 1)[0] in SKIPPED:
            continue
        home = owner(rel, folders)
        if home is None:
            yield f"{rel}:1: is in no folder of the layer block of docs/architecture.md"
            continue
        text = source.read_text(encoding="utf-8", errors="replace")
        for match in INCLUDE.finditer(text):
            line = text.count("\n", 0, match.start()) + 1
            bracket, target = match.group(1), match.group(2)
            if bracket == "<":
                if target.split("/")[0].startswith("SDL") and not rel.startswith(SDL_FOLDER + "/"):
                    yield f"{rel}:{line}: includes <{target}>; only {SDL_FOLDER} speaks to SDL"
                continue
            if "/" not in target:
                continue  # a header beside the file
            layer = owner(target, folders)
            if layer is None:
                yield f"{rel}:{line}: includes \"{target}\", which is in no layer"
            elif rank[layer] > rank[home]:
                yield (f"{rel}:{line}: includes \"{target}\": {layer}/ is above {home}/ "
                       "in the layer order of docs/architecture.md")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", type=pathlib.Path,
                        default=pathlib.Path(__file__).resolve().parent.parent)
    root = parser.parse_args().root.resolve()
    folders = layer_order(root)
    found = list(breaches(root, folders))
    for line in found:
        print(line)
    if found:
        print(f"{len(found)} include(s) break the layer order", file=sys.stderr)
        return 1
    print(f"layers: every include follows the order {' < '.join(folders)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
