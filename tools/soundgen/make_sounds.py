#!/usr/bin/env python3
"""Writes the game's sounds into a folder (default data/sounds): the
explosion effect00.wav, the four pieces music00.mid to music03.mid and the
configuration kov_snds.ini naming them. The files are then read back and
checked; a fault makes the run fail.

    python3 tools/soundgen/make_sounds.py [folder]
    python3 tools/soundgen/make_sounds.py --check [folder]
"""

import os
import subprocess
import sys

import explosion
import levels
import sound_check
from pieces import PIECES

EFFECTS = ["effect00"]
CONFIG = "kov_snds.ini"
# Seconds each piece runs before it repeats: the in-game piece is heard
# through whole games, the win and game-over pieces for as long as a window
# stays open.
SHORTEST = {"music00": 90, "music01": 40, "music02": 40}
GAME_PIECE = "music00"
DEFAULT_FOLDER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "sounds")


def write_all(folder):
    explosion.write_wav(os.path.join(folder, EFFECTS[0] + ".wav"), explosion.synthesise())
    for name, compose in PIECES.items():
        with open(os.path.join(folder, name + ".mid"), "wb") as f:
            f.write(compose().encode())
    lines = ["[Mode]", "SoundStyle=1", "", "[Effect]"]
    lines += ["SE_%02d=%s" % (i, name) for i, name in enumerate(EFFECTS)]
    lines += ["", "[Music]"]
    lines += ["BGM_%02d=%s" % (i, name) for i, name in enumerate(PIECES)]
    with open(os.path.join(folder, CONFIG), "w", encoding="ascii", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


def check_all(folder, report=None):
    """Faults of every file; with report, a callable, also the figures of
    each sound as a line of text."""
    effect_path = os.path.join(folder, EFFECTS[0] + ".wav")
    faults = sound_check.check_effect(effect_path)
    for name in PIECES:
        # Every piece loops for as long as its screen stays: none may fall
        # silent at either end of the loop.
        faults += sound_check.check_music(os.path.join(folder, name + ".mid"), seamless=True)
    faults += sound_check.check_config(os.path.join(folder, CONFIG))
    if faults:
        return faults
    try:
        effect = levels.effect_figures(effect_path)
        pieces = {name: levels.piece_figures(os.path.join(folder, name + ".mid")) for name in PIECES}
    except (RuntimeError, OSError, subprocess.CalledProcessError) as error:
        return ["cannot measure the levels: %s" % error]
    if report:
        report("%s.wav: %s" % (EFFECTS[0], effect))
        for name, figures in pieces.items():
            report("%s.mid: %s" % (name, figures))
    return sound_check.check_levels(effect, pieces, SHORTEST, GAME_PIECE)


def main(args):
    check_only = bool(args) and args[0] == "--check"
    if check_only:
        args = args[1:]
    if len(args) > 1:
        print(__doc__, file=sys.stderr)
        return 2
    folder = os.path.abspath(args[0] if args else DEFAULT_FOLDER)
    if not os.path.isdir(folder):
        print("no folder %s" % folder, file=sys.stderr)
        return 2
    if not check_only:
        write_all(folder)
    faults = check_all(folder, report=print)
    for fault in faults:
        print(fault, file=sys.stderr)
    if faults:
        return 1
    print("sounds in %s checked" % folder)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
