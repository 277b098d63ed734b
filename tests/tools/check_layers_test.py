#!/usr/bin/env python3
"""The layer check must find every fault planted in tests/tools/layer_fixture and nothing else."""
import pathlib
import subprocess
import sys

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parent.parent
sys.path.insert(0, str(ROOT / "tools"))
import check_layers  # noqa: E402

EXPECTED = {
    "src/left/sideways.cpp:1: left includes right/beside.h (right), sideways in the layers",
    "src/low/angled_up.cpp:1: low includes high/top.h (high), upwards in the layers",
    "src/low/climbs_out.cpp:1: low includes high/top.h (high), upwards in the layers",
    "src/low/quoted_up.h:3: low includes high/top.h (high), upwards in the layers",
    "src/low/sdl_outside.cpp:1: includes SDL2/SDL.h; only engine/backend/sdl includes SDL",
    "src/stray/lost.h: its folder is not in the layer picture",
    "tools/layer_exceptions.txt: 'base/gone.cpp -> high/top.h' no longer occurs; remove it",
}


def main():
    found = set(check_layers.check(HERE / "layer_fixture"))
    missed, extra = EXPECTED - found, found - EXPECTED
    for fault in sorted(missed):
        print(f"not caught: {fault}")
    for fault in sorted(extra):
        print(f"reported but not planted: {fault}")
    # The command itself fails on the fixture and passes on the repository.
    script = ROOT / "tools" / "check_layers.py"
    on_fixture = subprocess.run([sys.executable, script, "--root", HERE / "layer_fixture"],
                                capture_output=True, text=True)
    if on_fixture.returncode != 1 or "7 fault(s)" not in on_fixture.stdout:
        print(f"check_layers.py --root fixture: exit {on_fixture.returncode}\n{on_fixture.stdout}")
        return 1
    return 1 if missed or extra else 0


if __name__ == "__main__":
    sys.exit(main())
