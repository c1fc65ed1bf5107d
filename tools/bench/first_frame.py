#!/usr/bin/env python3
"""Times a program from its launch to its first drawn frame, over repeated runs.

    first_frame.py RUNS -- COMMAND [ARGS...]

The program (`honkaroo --bench 0` or the bare SDL2 baseline) prints the line
"start_to_first_frame_ms ..." and flushes the moment its first frame is presented. This
launcher reads the clock just before it starts the process and again when that line arrives
through the pipe, so the figure counts exec, the loading of shared libraries and everything up
to the frame, at microsecond resolution. The in-process figures the program prints are kept
too. Prints one JSON object: median, min, max and the spread of each figure in milliseconds.
"""

import json
import os
import statistics
import subprocess
import sys
import time


def one_run(command):
    started = time.monotonic_ns()
    proc = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    launched_ms = None
    figures = {}
    for line in proc.stdout:
        if launched_ms is None and line.startswith("start_to_first_frame_ms"):
            launched_ms = (time.monotonic_ns() - started) / 1e6
        parts = line.split()
        if len(parts) == 2:
            try:
                figures[parts[0]] = float(parts[1])
            except ValueError:
                pass
    if proc.wait() != 0 or launched_ms is None:
        sys.exit(f"first_frame.py: {' '.join(command)} failed (status {proc.returncode})")
    figures["launch_to_first_frame_ms"] = launched_ms
    return figures


def summary(values):
    values = sorted(values)
    return {
        "median": round(statistics.median(values), 2),
        "min": round(values[0], 2),
        "max": round(values[-1], 2),
        # Half the distance between the quartiles: the spread of the middle half of the runs.
        "iqr_half": round((values[(3 * len(values)) // 4] - values[len(values) // 4]) / 2, 2),
    }


def main():
    if len(sys.argv) < 4 or sys.argv[2] != "--":
        sys.exit("usage: first_frame.py RUNS -- COMMAND [ARGS...]")
    runs = int(sys.argv[1])
    command = sys.argv[3:]
    one_run(command)  # a warm-up run: the page cache holds the program and its files after it
    results = [one_run(command) for _ in range(runs)]
    keys = [k for k in results[0] if all(k in r for r in results)]
    out = {"runs": runs}
    for key in keys:
        out[key] = summary([r[key] for r in results])
    print(json.dumps(out))


if __name__ == "__main__":
    main()
