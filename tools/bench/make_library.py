#!/usr/bin/env python3
"""Writes a generated library of N short clips into a data folder, for the benchmarks.

    python3 tools/bench/make_library.py DATA_DIR N

Each clip is a 0.25 s mono 16-bit WAV of its own tone in DATA_DIR/sounds/, listed in
DATA_DIR/library.json as `honkaroo add` would list it (two-word titles from a small
vocabulary and a number, so searches hit many and few)."""
import json
import math
import os
import struct
import sys
import wave

WORDS = ["Kazoo", "Honk", "Boing", "Splat", "Whoosh", "Quack", "Zap", "Clang", "Pop", "Toot",
         "Bonk", "Fizz", "Squeak", "Thud", "Wobble", "Yodel", "Beep", "Crash", "Drum", "Bell"]
RATE = 8000


def main():
    folder, count = sys.argv[1], int(sys.argv[2])
    sounds = os.path.join(folder, "sounds")
    os.makedirs(sounds, exist_ok=True)
    rows = []
    for i in range(count):
        name = f"clip-{i:05d}.wav"
        hz = 200 + (i * 37) % 1800
        frames = b"".join(struct.pack("<h", int(8000 * math.sin(2 * math.pi * hz * n / RATE)))
                          for n in range(RATE // 4))
        with wave.open(os.path.join(sounds, name), "wb") as out:
            out.setnchannels(1)
            out.setsampwidth(2)
            out.setframerate(RATE)
            out.writeframes(frames)
        title = f"{WORDS[i % len(WORDS)]} {WORDS[(i // len(WORDS)) % len(WORDS)]} {i}"
        rows.append([f"{i:016x}", title, name, -3.0, 0.25])
    lines = ",\n".join(json.dumps(row, ensure_ascii=False) for row in rows)
    with open(os.path.join(folder, "library.json"), "w") as out:
        out.write('{"version": 1,\n"sounds": [\n' + lines + '],\n"ignored": []}\n')


if __name__ == "__main__":
    main()
