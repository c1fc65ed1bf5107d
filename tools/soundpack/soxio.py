"""Moves signals between Python lists and the sox command line.

Raw 32-bit float is the exchange format, so nothing is rounded or dithered on
the way, and sox runs with -R so anything random inside it repeats exactly.
"""

import array
import subprocess

from dsp import SR


def _run(cmd, data=None):
    proc = subprocess.run(cmd, input=data, capture_output=True)
    if proc.returncode != 0:
        raise RuntimeError(f"{' '.join(cmd)} failed: {proc.stderr.decode(errors='replace').strip()}")
    return proc.stdout


def raw_args(channels=1):
    return ["-t", "f32", "-r", str(SR), "-c", str(channels)]


def to_bytes(sig):
    return array.array("f", sig).tobytes()


def from_bytes(data):
    values = array.array("f")
    values.frombytes(data[: len(data) - len(data) % 4])
    return values.tolist()


def interleave(left, right):
    n = max(len(left), len(right))
    out = [0.0] * (2 * n)
    out[0 : 2 * len(left) : 2] = left
    out[1 : 2 * len(right) : 2] = right
    return out


def deinterleave(values):
    return values[0::2], values[1::2]


def _headroom(values):
    # sox clips samples beyond full scale as it reads them, so signals go in at a
    # safe level and the gain is given back afterwards.
    m = max((abs(v) for v in values), default=0.0)
    return 0.25 / m if m > 0 else 1.0


def fx(sig, effects):
    """Runs a mono signal through a sox effects chain and returns the result, mono."""
    g = _headroom(sig)
    data = _run(["sox", "-R", "-V1"] + raw_args() + ["-"] + raw_args() + ["-"] + effects + ["remix", "-"],
                to_bytes([v * g for v in sig]))
    return [v / g for v in from_bytes(data)]


def load(path, effects=()):
    """Reads any file sox understands as a mono signal at SR (resampling as needed)."""
    data = _run(["sox", "-R", "-V1", str(path)] + raw_args() + ["-"] + ["remix", "-"] + list(effects))
    return from_bytes(data)


def stat(path, effects=()):
    """Returns sox's `stat` report of a file (after any effects) as a dict of name -> float."""
    proc = subprocess.run(["sox", "-V1", str(path), "-n"] + list(effects) + ["stat"], capture_output=True, text=True)
    if proc.returncode != 0:
        raise RuntimeError(f"sox stat {path} failed: {proc.stderr.strip()}")
    out = {}
    for row in proc.stderr.splitlines():
        if ":" in row:
            name, _, value = row.partition(":")
            try:
                out[name.strip()] = float(value.split()[0])
            except (ValueError, IndexError):
                pass
    return out


def render(left, right, effects):
    """Runs a stereo signal through an effects chain that sets its own level (gain -n);
    returns interleaved stereo."""
    both = interleave(left, right)
    g = _headroom(both)
    data = _run(["sox", "-R", "-V1"] + raw_args(2) + ["-"] + raw_args(2) + ["-"] + list(effects),
                to_bytes([v * g for v in both]))
    return from_bytes(data)


def encode_interleaved(samples, path, options=()):
    """Writes interleaved stereo samples (at most full scale) to path as they are."""
    _run(["sox", "-R", "-V1"] + raw_args(2) + ["-"] + list(options) + [str(path)], to_bytes(samples))


def encode(left, right, path, effects, options=()):
    """Writes a stereo signal through a final effects chain to path (format from its extension).

    options are sox output-file options, such as ["-C", "3"] for the Vorbis quality.
    """
    both = interleave(left, right)
    g = _headroom(both)
    _run(["sox", "-R", "-V1"] + raw_args(2) + ["-"] + list(options) + [str(path)] + effects,
         to_bytes([v * g for v in both]))
