#!/usr/bin/env python3
"""Checks the headers the build staged for each library (build/*/include/<target>/).

A library's stage holds the headers of its source folder and of its sub-folders, less those of a
sub-folder that is another library's own. So two libraries share a stage's contents only when
they share a source folder: any two stages are either the same set of headers or have none in
common. Prints each pair that breaks this and exits 1 if any.

    python3 tests/layers/check_staged_headers.py BUILD_DIR/include
"""
import pathlib
import sys


def staged(stage):
    return frozenset(p.relative_to(stage).as_posix() for p in stage.rglob("*.h"))


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: check_staged_headers.py BUILD_DIR/include")
    root = pathlib.Path(sys.argv[1])
    stages = {d.name: staged(d) for d in sorted(root.iterdir()) if d.is_dir()}
    if not stages:
        sys.exit(f"check_staged_headers: no stages under {root}")
    found = 0
    names = sorted(stages)
    for i, a in enumerate(names):
        for b in names[i + 1:]:
            shared = stages[a] & stages[b]
            if shared and stages[a] != stages[b]:
                found += 1
                print(f"{a} and {b} both stage {sorted(shared)[0]} "
                      f"(and {len(shared) - 1} more) but are not the same folder")
    if found:
        return 1
    print(f"staged headers: {len(stages)} libraries, each stage its own folder's")
    return 0


if __name__ == "__main__":
    sys.exit(main())
