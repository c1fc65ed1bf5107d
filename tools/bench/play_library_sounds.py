#!/usr/bin/env python3
"""Writes a driver script that plays the first N sounds of a generated library (see
make_library.py), each found as a user would find it: "/" focuses the search field, the
sound's title is typed, Return opens the first result in the player, the play button is held
a moment, and the player is closed (the next "/" starts a new search). The memory benchmark runs it
(honkaroo --bench FRAMES --bench-script FILE) so that N different clips have been decoded
into the mixer's buffers before the peak memory is read.

    play_library_sounds.py DATA_DIR N > script.txt
"""

import json
import sys


def main(folder, count):
    with open(f"{folder}/library.json", encoding="utf-8") as f:
        titles = [row[1] for row in json.load(f)["sounds"][:count]]
    out = ["ads fill off", "advance 6"]
    for title in titles:
        out.extend(["type /", f"type {title}", "advance 0.1", "key Return down", "key Return up",
                    "advance 0.6", "press HandlePlay", "advance 0.2", "release HandlePlay", "advance 0.1",
                    "tap PlayView._btnBack", "advance 0.4"])
    out.append("advance 3")
    print("\n".join(out))


if __name__ == "__main__":
    main(sys.argv[1], int(sys.argv[2]))
