"""Turns a recipe's raw signal into a finished clip file and measures the result.

The finishing chain is sox's: trim the quiet lead-in so a tap is heard at once,
trim the dead tail, fade the last few milliseconds. Then every sound of the board
is brought to one loudness (EBU R128, -16 LUFS integrated, true peak at most
-1 dBTP, measured by libebur128 as the app measures it): a plain gain where the
peak allows it, and where it does not (a short hit whose peak sits far above its
body), a soft limit on the peaks so the hit can be as loud as the rest. Vorbis can
overshoot the peak a little, so the encoded file is decoded and measured, and
encoded again a little lower if it went over the limit.

The interface click is not a board sound: it keeps a plain peak level.
"""

import math
import os

import loudness
import soxio

TARGET_DB = -1.5  # peak aimed for by peak-levelled clips (the click)
LIMIT_DB = -1.0  # sample peak a finished clip must stay at or under
TARGET_LUFS = loudness.TARGET_LUFS
MAX_TRUE_PEAK_DBTP = loudness.MAX_TRUE_PEAK_DBTP
# The true peak aimed for before encoding, under the ceiling by a typical Vorbis overshoot.
LIMITER_CEILING_DB = MAX_TRUE_PEAK_DBTP - 0.5
LOUDNESS_TOLERANCE_LU = 0.2
HEAD_SECONDS = 0.005
HEAD_FLOOR_DB = -40.0


def db(amplitude):
    return 20 * math.log10(amplitude) if amplitude > 0 else -math.inf


def chain(target_db=None):
    """sox effects that trim, fade and (with target_db) peak-normalise a clip."""
    effects = [
        # Any DC offset (a lopsided pulse, a reverb tail) is taken out before the levels are set.
        "highpass", "12",
        "gain", "-n", "-3",
        # Anything 45 dB under the peak before the sound proper is lead-in.
        "silence", "1", "1s", "-48d",
        # The tail goes quieter before it is cut, and the cut is faded.
        "reverse", "silence", "1", "1s", "-66d", "fade", "q", "0.012", "reverse",
    ]  # yapf: disable
    return effects + (["gain", "-n", str(target_db)] if target_db is not None else [])


def _peak(report):
    return max(abs(report.get("Maximum amplitude", 0.0)), abs(report.get("Minimum amplitude", 0.0)))


def measure(path):
    whole = soxio.stat(path)
    head = soxio.stat(path, ["trim", "0", str(HEAD_SECONDS)])
    lufs, true_peak = loudness.measure_file(path)
    return {"seconds": whole["Length (seconds)"], "peak_db": db(_peak(whole)), "head_db": db(_peak(head)),
            "rms_db": db(whole["RMS     amplitude"]), "lufs": lufs, "true_peak_db": true_peak}


def level(samples, gain_db, ceiling_db):
    """Applies gain_db; where that takes a sample past the ceiling, tanh bends it under."""
    g = 10 ** (gain_db / 20)
    c = 10 ** (ceiling_db / 20)
    if max((abs(v) for v in samples), default=0.0) * g <= c:
        return [v * g for v in samples]
    tanh = math.tanh
    # Below half the ceiling the curve is the straight gain; above, it bends smoothly to the ceiling.
    knee = c / 2
    return [v * g if abs(v * g) <= knee else math.copysign(knee + knee * tanh((abs(v * g) - knee) / knee), v)
            for v in samples]


def to_loudness(samples, rate, target, ceiling_db):
    """Interleaved stereo brought to the target loudness with its true peak at or under
    ceiling_db (before encoding)."""
    lufs, _ = loudness.measure_samples(samples, 2, rate)
    if not math.isfinite(lufs):
        return samples
    gain = target - lufs
    knee_db = ceiling_db
    out = samples
    for _ in range(24):
        out = level(samples, gain, knee_db)
        got, true_peak = loudness.measure_samples(out, 2, rate)
        if abs(got - target) <= LOUDNESS_TOLERANCE_LU / 2 and true_peak <= ceiling_db:
            break
        gain += target - got
        # The limiter holds sample peaks; a true peak between samples can stand above them.
        if true_peak > ceiling_db:
            knee_db -= true_peak - ceiling_db + 0.05
    return out


def write_clip(left, right, path, quality=3, target_db=TARGET_DB, loudness_target=TARGET_LUFS):
    """Finishes and writes one clip; returns its measurements.

    With loudness_target None the clip is peak-normalised to target_db instead.
    """
    tmp = path + ".part" + os.path.splitext(path)[1]
    # WAV is written as plain 16-bit without dither, so a rebuild gives the same bytes.
    options = ["-b", "16", "-D"] if path.endswith(".wav") else ["-C", str(quality)]
    if loudness_target is None:
        for _ in range(4):
            soxio.encode(left, right, tmp, chain(target_db), options)
            stats = measure(tmp)
            if stats["peak_db"] <= LIMIT_DB - 0.05:
                break
            target_db -= stats["peak_db"] - LIMIT_DB + 0.15
    else:
        trimmed = soxio.render(left, right, chain())
        ceiling_db = LIMITER_CEILING_DB
        for _ in range(5):
            soxio.encode_interleaved(to_loudness(trimmed, soxio.SR, loudness_target, ceiling_db), tmp, options)
            stats = measure(tmp)
            over = max(stats["true_peak_db"] - MAX_TRUE_PEAK_DBTP, stats["peak_db"] - LIMIT_DB)
            if over <= -0.05:
                break
            # The encoder overshot: hold the peaks lower and keep the loudness.
            ceiling_db -= over + 0.1
    os.replace(tmp, path)
    return stats
