#!/usr/bin/env python3
"""End-to-end latency through a real PulseAudio server: from the moment a sound is asked for
to its first sample in the sink's monitor, recorded with parec.

    press_to_sound.py TRIALS [--monitor SOURCE] --app X Y --paplay CLIP

parec records the sink's monitor (speakers.monitor unless told; PULSE_SERVER names the private server the
benchmark started) in 1 ms fragments on a reader thread that stamps each piece with the
monotonic clock when it arrives. A trial reads the clock, then starts its command: for the app,
xdotool pressing the mouse on the play button at window pixel X Y (released once the sound is
heard); for the baseline, paplay of the same clip. The trial's figure is the arrival of the first
piece holding a sample above -50 dBFS minus that clock reading, so both figures carry the same
recording delay and the same cost of starting a small program. Between trials the monitor must
be silent for 1.5 s, longer than the app's sound card takes to rest (1 s), so each press
includes waking it. Prints JSON: median, min, max, per command.
"""

import argparse
import json
import os
import statistics
import subprocess
import sys
import threading
import time

RATE, CHANNELS = 48000, 2
THRESHOLD = int(32768 * 10 ** (-50 / 20))


class Monitor:
    def __init__(self, device):
        self.proc = subprocess.Popen(
            ["parec", "--raw", "--format=s16le", f"--rate={RATE}", f"--channels={CHANNELS}", "--latency-msec=1",
             f"--device={device}"], stdout=subprocess.PIPE)
        self.lock = threading.Lock()
        self.last_loud = 0  # monotonic ns of the last piece with sound
        self.armed_at = None
        self.heard_at = None
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        fd = self.proc.stdout.fileno()
        while True:
            data = os.read(fd, 4096)
            now = time.monotonic_ns()
            if not data:
                return
            loud = any(abs(v) > THRESHOLD for v in memoryview(data[: len(data) // 2 * 2]).cast("h"))
            if loud:
                with self.lock:
                    self.last_loud = now
                    if self.armed_at is not None and self.heard_at is None:
                        self.heard_at = now

    def wait_silence(self, seconds=1.5, limit=30):
        end = time.monotonic() + limit
        while time.monotonic() < end:
            with self.lock:
                quiet_ns = time.monotonic_ns() - self.last_loud
            if quiet_ns > seconds * 1e9:
                return
            time.sleep(0.05)
        raise RuntimeError("the sink never fell silent")

    def trial(self, start, stop=None, limit=5.0):
        self.wait_silence()
        with self.lock:
            self.heard_at = None
            self.armed_at = time.monotonic_ns()
        t0 = time.monotonic_ns()
        proc = start()
        end = time.monotonic() + limit
        while time.monotonic() < end:
            with self.lock:
                heard = self.heard_at
            if heard is not None:
                break
            time.sleep(0.0005)
        with self.lock:
            self.armed_at = None
        if stop:
            stop()
        proc.wait()
        if heard is None:
            raise RuntimeError("no sound reached the sink's monitor within %.0f s" % limit)
        return (heard - t0) / 1e6


def summary(values):
    return {"median": statistics.median(values), "min": min(values), "max": max(values), "runs": len(values)}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("trials", type=int)
    parser.add_argument("--app", nargs=2, metavar=("X", "Y"))
    parser.add_argument("--paplay", metavar="CLIP")
    parser.add_argument("--monitor", default="speakers.monitor", help="the source to record")
    args = parser.parse_args()
    monitor = Monitor(args.monitor)
    time.sleep(0.5)
    out = {}
    if args.app:
        x, y = args.app
        subprocess.run(["xdotool", "mousemove", x, y], check=True)

        def release():
            subprocess.run(["xdotool", "mouseup", "1"], check=True)

        out["app"] = summary([monitor.trial(lambda: subprocess.Popen(["xdotool", "mousedown", "1"]), release)
                              for _ in range(args.trials)])
    if args.paplay:
        out["paplay"] = summary([monitor.trial(lambda: subprocess.Popen(["paplay", args.paplay]))
                                 for _ in range(args.trials)])
    monitor.proc.kill()
    print(json.dumps(out))


if __name__ == "__main__":
    sys.exit(main())
