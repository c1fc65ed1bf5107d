#!/usr/bin/env python3
"""Writes a driver script that opens and plays every sound the app ships, once each: every
sound of every pack (in the order of Config/ConfigMiniGame.tsv), then every sound of the meme
tab, each opened from its list, held on the play button for a moment and closed again, as a
user would. The memory benchmark runs it (honkaroo --bench N --bench-script FILE) so that
every clip has been decoded and handed to the mixer before the peak memory is read.

    play_every_sound.py ASSETS > script.txt
"""

import csv
import json
import os
import sys


def main(assets):
    with open(os.path.join(assets, "Config", "ConfigMiniGame.tsv"), encoding="utf-8") as f:
        packs = [row["_topic"] for row in csv.DictReader(f, delimiter="\t")]
    out = ["ads fill off", "advance 6"]

    def play(item):
        out.extend([f"tap {item}", "advance 1", "press HandlePlay", "advance 0.2", "release HandlePlay",
                    "advance 0.3", "tap PlayView._btnBack", "advance 0.6"])

    for k, topic in enumerate(packs):
        with open(os.path.join(assets, topic + ".json"), encoding="utf-8") as f:
            sounds = len(json.load(f)["_topics"])
        out.extend(["tap StartView._btnHome", "advance 0.4", f"tap HomeContent._parentContent[{k}]", "advance 0.4"])
        for i in range(sounds):
            play(f"MiniContent._parentContent[{i}]")
        out.extend(["tap MiniContent._btnBack", "advance 0.4"])
    with open(os.path.join(assets, "Topics", "Meme.json"), encoding="utf-8") as f:
        memes = len(json.load(f)["_topics"])
    out.extend(["tap StartView._btnMeme", "advance 0.4"])
    for i in range(memes):
        play(f"MemeContent._parentContents[{i}]")
    out.append("advance 3")
    print("\n".join(out))


if __name__ == "__main__":
    main(sys.argv[1])
