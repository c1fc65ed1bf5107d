"""Turns a recipe's raw signal into a finished clip file and measures the result.

The finishing chain is sox's: trim the quiet lead-in so a tap is heard at once,
trim the dead tail, fade the last few milliseconds, normalise the peak. Vorbis
can overshoot the peak a little, so the encoded file is decoded and measured,
and encoded again a little lower if it went over the limit.
"""

import math
import os

import soxio

TARGET_DB = -1.5  # peak aimed for
LIMIT_DB = -1.0  # peak a finished clip must stay at or under
HEAD_SECONDS = 0.005
HEAD_FLOOR_DB = -40.0


def db(amplitude):
    return 20 * math.log10(amplitude) if amplitude > 0 else -math.inf


def chain(target_db):
    return [
        # Any DC offset (a lopsided pulse, a reverb tail) is taken out before the levels are set.
        "highpass", "12",
        "gain", "-n", "-3",
        # Anything 45 dB under the peak before the sound proper is lead-in.
        "silence", "1", "1s", "-48d",
        # The tail goes quieter before it is cut, and the cut is faded.
        "reverse", "silence", "1", "1s", "-66d", "fade", "q", "0.012", "reverse",
        "gain", "-n", str(target_db),
    ]  # yapf: disable


def _peak(report):
    return max(abs(report.get("Maximum amplitude", 0.0)), abs(report.get("Minimum amplitude", 0.0)))


def measure(path):
    whole = soxio.stat(path)
    head = soxio.stat(path, ["trim", "0", str(HEAD_SECONDS)])
    return {"seconds": whole["Length (seconds)"], "peak_db": db(_peak(whole)), "head_db": db(_peak(head)),
            "rms_db": db(whole["RMS     amplitude"])}


def write_clip(left, right, path, quality=3, target_db=TARGET_DB):
    """Finishes and writes one clip; returns its measurements."""
    tmp = path + ".part" + os.path.splitext(path)[1]
    # WAV is written as plain 16-bit without dither, so a rebuild gives the same bytes.
    options = ["-b", "16", "-D"] if path.endswith(".wav") else ["-C", str(quality)]
    for _ in range(4):
        soxio.encode(left, right, tmp, chain(target_db), options)
        stats = measure(tmp)
        if stats["peak_db"] <= LIMIT_DB - 0.05:
            break
        target_db -= stats["peak_db"] - LIMIT_DB + 0.15
    os.replace(tmp, path)
    return stats
