#!/usr/bin/env python3
"""Fails when an include in src/ goes against the layer picture in the README's layout section.

The picture lists the folders top to bottom, one layer a line; folders on one line are siblings.
A folder may include its own files and those of any folder on a lower line, nothing else: no
include upwards, none sideways, and so no circle between folders. Only src/engine/backend/sdl
includes SDL. Includes listed in tools/layer_exceptions.txt are known back edges still to be
removed; an exception that no longer occurs fails too, so the list only shrinks.

Both include forms count: "..." and <...>, each resolved as the compiler would find it (beside
the including file first, for "...", then from src/). `--root DIR` checks another tree laid out
like this repository (README.md, src/, tools/): the test's fixture of known faults.
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
PICTURE_START = "<!-- layers -->"
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SDL_HOME = "engine/backend/sdl"


def read_layers(root):
    """Folder -> rank (0 is the bottom), from the fenced block after the marker in the README."""
    text = (root / "README.md").read_text(encoding="utf-8")
    if PICTURE_START not in text:
        sys.exit(f"README.md: no layer picture (a fenced block after '{PICTURE_START}')")
    block = text.split(PICTURE_START, 1)[1].split("```", 2)[1]
    rows = [line.split() for line in block.splitlines()[1:] if line.strip()]
    ranks = {}
    for rank, row in enumerate(reversed(rows)):
        for folder in row:
            ranks[folder.strip("/")] = rank
    return ranks


def folder_of(path, ranks):
    """The deepest folder of the picture that holds `path` (relative to src/)."""
    parts = pathlib.PurePosixPath(path).parts[:-1]
    for depth in range(len(parts), 0, -1):
        candidate = "/".join(parts[:depth])
        if candidate in ranks:
            return candidate
    return None


def read_exceptions(root):
    path = root / "tools" / "layer_exceptions.txt"
    if not path.exists():
        return set()
    lines = path.read_text(encoding="utf-8").splitlines()
    return {line.strip() for line in lines if line.strip() and not line.startswith("#")}


def resolve(src, source, bracket, target):
    """The file under src/ an include names, relative to src/, or None for one from elsewhere."""
    candidates = [source.parent / target] if bracket == '"' else []
    candidates.append(src / target)
    for candidate in candidates:
        if candidate.is_file():
            resolved = candidate.resolve()
            if resolved.is_relative_to(src.resolve()):
                return resolved.relative_to(src.resolve()).as_posix()
    return None


def check(root=ROOT):
    src = root / "src"
    ranks = read_layers(root)
    exceptions = read_exceptions(root)
    seen_exceptions = set()
    faults = []
    sources = sorted(p for p in src.rglob("*") if p.suffix in {".h", ".cpp", ".in"})
    for source in sources:
        rel = source.relative_to(src).as_posix()
        home = folder_of(rel, ranks)
        if home is None:
            faults.append(f"src/{rel}: its folder is not in the layer picture")
            continue
        for number, line in enumerate(source.read_text(encoding="utf-8").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            bracket, target = match.groups()
            where = f"src/{rel}:{number}"
            if target.split("/")[0].startswith("SDL") and home != SDL_HOME:
                faults.append(f"{where}: includes {target}; only {SDL_HOME} includes SDL")
                continue
            included = resolve(src, source, bracket, target)
            if included is None:
                continue
            there = folder_of(included, ranks)
            if there is None or there == home or ranks[there] < ranks[home]:
                continue
            edge = f"{rel} -> {included}"
            if edge in exceptions:
                seen_exceptions.add(edge)
                continue
            way = "sideways" if ranks[there] == ranks[home] else "upwards"
            faults.append(f"{where}: {home} includes {included} ({there}), {way} in the layers")
    for stale in sorted(exceptions - seen_exceptions):
        faults.append(f"tools/layer_exceptions.txt: '{stale}' no longer occurs; remove it")
    return faults


def main():
    root = ROOT
    if len(sys.argv) == 3 and sys.argv[1] == "--root":
        root = pathlib.Path(sys.argv[2]).resolve()
    elif len(sys.argv) != 1:
        sys.exit("usage: check_layers.py [--root DIR]")
    faults = check(root)
    for fault in faults:
        print(fault)
    if faults:
        print(f"layer check: {len(faults)} fault(s); the layers are drawn in README.md, Layout")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
