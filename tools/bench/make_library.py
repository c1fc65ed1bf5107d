#!/usr/bin/env python3
"""Writes a generated library of N short clips into a data folder, for the benchmarks.

    python3 tools/bench/make_library.py DATA_DIR N [LONG SECONDS]

Each clip is a 0.25 s mono 16-bit WAV of its own tone in DATA_DIR/sounds/, listed in
DATA_DIR/library.json as `honkaroo add` would list it (two-word titles from a small
vocabulary and a number, so searches hit many and few). With LONG and SECONDS, the first LONG
clips are instead SECONDS long, stereo at 48 kHz, so that playing them fills the decoded-audio
budget (10,000 of those would be gigabytes on disk)."""
import json
import math
import os
import struct
import sys
import wave

WORDS = ["Kazoo", "Honk", "Boing", "Splat", "Whoosh", "Quack", "Zap", "Clang", "Pop", "Toot",
         "Bonk", "Fizz", "Squeak", "Thud", "Wobble", "Yodel", "Beep", "Crash", "Drum", "Bell"]
RATE = 8000


def tone(hz, rate, channels, seconds):
    # Whole-hertz tones repeat every second, so at most one second is computed and repeated.
    frames = int(rate * seconds)
    second = b"".join(struct.pack("<h", int(8000 * math.sin(2 * math.pi * hz * n / rate))) * channels
                      for n in range(min(rate, frames)))
    whole, part = divmod(frames, rate)
    return second * whole + second[:part * 2 * channels]


def main():
    folder, count = sys.argv[1], int(sys.argv[2])
    long_clips = int(sys.argv[3]) if len(sys.argv) > 3 else 0
    long_seconds = float(sys.argv[4]) if len(sys.argv) > 4 else 0.0
    sounds = os.path.join(folder, "sounds")
    os.makedirs(sounds, exist_ok=True)
    rows = []
    for i in range(count):
        name = f"clip-{i:05d}.wav"
        hz = 200 + (i * 37) % 1800
        rate, channels, seconds = (48000, 2, long_seconds) if i < long_clips else (RATE, 1, 0.25)
        with wave.open(os.path.join(sounds, name), "wb") as out:
            out.setnchannels(channels)
            out.setsampwidth(2)
            out.setframerate(rate)
            out.writeframes(tone(hz, rate, channels, seconds))
        title = f"{WORDS[i % len(WORDS)]} {WORDS[(i // len(WORDS)) % len(WORDS)]} {i}"
        rows.append([f"{i:016x}", title, name, -3.0, seconds])
    lines = ",\n".join(json.dumps(row, ensure_ascii=False) for row in rows)
    with open(os.path.join(folder, "library.json"), "w") as out:
        out.write('{"version": 1,\n"sounds": [\n' + lines + '],\n"ignored": []}\n')


if __name__ == "__main__":
    main()
