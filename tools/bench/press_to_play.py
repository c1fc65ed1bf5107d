#!/usr/bin/env python3
"""From a press in a window to the play call it starts, for a program that stamps each play call.

    press_to_play.py TRIALS X Y OUTPUT_FILE

The program (the app with --bench-seconds, or bare_press) writes "play_call_ns N" to
OUTPUT_FILE just after each play call, N on the steady clock (CLOCK_MONOTONIC), the clock
Python's time.monotonic_ns() reads. A trial moves the pointer to screen pixel X Y, reads the
clock and runs `xdotool mousedown 1`; its figure is the next stamp minus that reading, so the
cost of starting xdotool and of the X server is in both the app's figure and the baseline's.
Trials are 1.5 s apart (PRESS_PAUSE seconds if set; the app's mixer rests after 1 s, so each
press wakes it too). Prints JSON: median, min, max in ms.
"""

import json
import os
import statistics
import subprocess
import sys
import time


def stamps(path):
    with open(path) as f:
        return [int(line.split()[1]) for line in f if line.startswith("play_call_ns ")]


def main():
    trials, x, y, output = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]
    subprocess.run(["xdotool", "mousemove", x, y], check=True)
    time.sleep(1.5)
    figures = []
    for _ in range(trials):
        before = len(stamps(output))
        start = time.monotonic_ns()
        subprocess.run(["xdotool", "mousedown", "1"], check=True)
        deadline = time.monotonic() + 10
        while len(stamps(output)) == before and time.monotonic() < deadline:
            time.sleep(0.002)
        got = stamps(output)
        subprocess.run(["xdotool", "mouseup", "1"], check=True)
        if len(got) > before:
            figures.append((got[before] - start) / 1e6)
        time.sleep(float(os.environ.get("PRESS_PAUSE", "1.5")))
    if not figures:
        sys.exit("press_to_play: no play call was stamped")
    print(json.dumps({"median_ms": statistics.median(figures), "min_ms": min(figures), "max_ms": max(figures),
                      "presses": len(figures), "of": trials}))


if __name__ == "__main__":
    main()
