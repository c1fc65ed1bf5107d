"""A small sample-level synthesis kit for the sound recipes.

Signals are plain lists of floats, mono, at SR samples per second. Anything that
takes a "curve" accepts a number, a list of per-sample values or a function of
time in seconds, so a recipe can sweep a pitch or a filter as easily as hold it.
Everything is deterministic: randomness comes from a seeded random.Random.
"""

import math

SR = 44100
TAU = 2.0 * math.pi


def n_of(seconds):
    return max(0, int(round(seconds * SR)))


def seconds_of(sig):
    return len(sig) / SR


def curve(value, n):
    """Expands a number, a list or a function of time to n per-sample values."""
    if callable(value):
        return [float(value(i / SR)) for i in range(n)]
    if isinstance(value, (int, float)):
        return [float(value)] * n
    values = list(value[:n])
    if len(values) < n:
        values += [values[-1] if values else 0.0] * (n - len(values))
    return values


def line(points, seconds=None, exp=False):
    """Piecewise curve through (time, value) points, holding the ends.

    exp=True interpolates geometrically, which is how pitch and cutoff sweeps
    sound even; every value must then be positive.
    """
    points = sorted(points)
    end = points[-1][0] if seconds is None else seconds
    n = n_of(end)
    out = [0.0] * n
    seg = 0
    for i in range(n):
        t = i / SR
        while seg + 1 < len(points) and t >= points[seg + 1][0]:
            seg += 1
        t0, v0 = points[seg]
        if seg + 1 >= len(points) or t < t0:
            out[i] = v0 if t >= t0 else points[0][1]
            continue
        t1, v1 = points[seg + 1]
        frac = (t - t0) / (t1 - t0) if t1 > t0 else 1.0
        out[i] = v0 * (v1 / v0) ** frac if exp else v0 + (v1 - v0) * frac
    return out


# --- oscillators ----------------------------------------------------------


def _blep(t, dt):
    # Polynomial band-limited step: softens the jump of a saw or square so the
    # high notes do not fold back into audible aliasing.
    if t < dt:
        t /= dt
        return t + t - t * t - 1.0
    if t > 1.0 - dt:
        t = (t - 1.0) / dt
        return t * t + t + t + 1.0
    return 0.0


def osc(shape, freq, seconds, phase=0.0, duty=0.5):
    """Oscillator: 'sine', 'saw', 'square', 'tri' or 'pulse' (square with duty)."""
    n = n_of(seconds)
    f = curve(freq, n)
    out = [0.0] * n
    p = phase % 1.0
    sin = math.sin
    if shape == "sine":
        for i in range(n):
            out[i] = sin(TAU * p)
            p += f[i] / SR
            if p >= 1.0:
                p -= 1.0
    elif shape == "saw":
        for i in range(n):
            dt = min(f[i] / SR, 0.5)
            out[i] = 2.0 * p - 1.0 - _blep(p, dt)
            p += dt
            if p >= 1.0:
                p -= 1.0
    elif shape in ("square", "pulse"):
        w = 0.5 if shape == "square" else duty
        dc = 2.0 * w - 1.0  # a narrow pulse sits off centre; take that offset out
        for i in range(n):
            dt = min(f[i] / SR, 0.5)
            v = (1.0 if p < w else -1.0) - dc
            v += _blep(p, dt)
            q = p - w
            if q < 0.0:
                q += 1.0
            v -= _blep(q, dt)
            out[i] = v
            p += dt
            if p >= 1.0:
                p -= 1.0
    elif shape == "tri":
        for i in range(n):
            out[i] = 4.0 * p - 1.0 if p < 0.5 else 3.0 - 4.0 * p
            p += f[i] / SR
            if p >= 1.0:
                p -= 1.0
    else:
        raise ValueError(f"unknown oscillator shape {shape!r}")
    return out


def fm(carrier, ratio, index, seconds, feedback=0.0):
    """Two-operator FM: a sine carrier whose phase a sine at carrier*ratio bends."""
    n = n_of(seconds)
    fc = curve(carrier, n)
    ix = curve(index, n)
    out = [0.0] * n
    pc = pm = 0.0
    prev = 0.0
    sin = math.sin
    for i in range(n):
        m = sin(TAU * pm + feedback * prev)
        prev = m
        out[i] = sin(TAU * pc + ix[i] * m)
        pc = (pc + fc[i] / SR) % 1.0
        pm = (pm + fc[i] * ratio / SR) % 1.0
    return out


def noise(seconds, rng, color="white"):
    """White, pink (Kellet's filter) or brown (leaky integral) noise in about -1..1."""
    n = n_of(seconds)
    u = rng.uniform
    if color == "white":
        return [u(-1.0, 1.0) for _ in range(n)]
    out = [0.0] * n
    if color == "pink":
        b0 = b1 = b2 = b3 = b4 = b5 = b6 = 0.0
        for i in range(n):
            w = u(-1.0, 1.0)
            b0 = 0.99886 * b0 + w * 0.0555179
            b1 = 0.99332 * b1 + w * 0.0750759
            b2 = 0.96900 * b2 + w * 0.1538520
            b3 = 0.86650 * b3 + w * 0.3104856
            b4 = 0.55000 * b4 + w * 0.5329522
            b5 = -0.7616 * b5 - w * 0.0168980
            out[i] = (b0 + b1 + b2 + b3 + b4 + b5 + b6 + w * 0.5362) * 0.11
            b6 = w * 0.115926
        return out
    if color == "brown":
        acc = 0.0
        for i in range(n):
            acc = 0.98 * acc + u(-1.0, 1.0) * 0.1
            out[i] = acc * 2.5
        return out
    raise ValueError(f"unknown noise colour {color!r}")


def partials(tones, seconds, rng=None):
    """Additive tone: tones is [(freq, amp, decay_seconds), ...], each an exponential decay.

    Bells, gongs and wood are sums of such partials with inharmonic ratios.
    """
    n = n_of(seconds)
    out = [0.0] * n
    for freq, amp, decay in tones:
        if freq >= SR * 0.45:
            continue
        phase = rng.random() if rng else 0.0
        # A rotating phasor is far cheaper than calling sin per sample.
        w = TAU * freq / SR
        c, s = math.cos(w), math.sin(w)
        x, y = math.cos(TAU * phase), math.sin(TAU * phase)
        k = math.exp(-1.0 / (decay * SR))
        a = amp
        for i in range(n):
            out[i] += a * y
            x, y = x * c - y * s, x * s + y * c
            a *= k
            if a < 1e-5:
                break
    # Partials still ringing at the end are tapered rather than cut, which would click.
    nt = max(1, min(n_of(0.02), n // 5))
    for i in range(min(nt, n)):
        out[n - 1 - i] *= 0.5 - 0.5 * math.cos(math.pi * i / nt)
    return out


# --- filters --------------------------------------------------------------


def _coeffs(kind, fc, q, gain_db):
    fc = min(max(fc, 10.0), SR * 0.45)
    w = TAU * fc / SR
    cw, sw = math.cos(w), math.sin(w)
    alpha = sw / (2.0 * q)
    if kind == "lowpass":
        b0, b1, b2 = (1 - cw) / 2, 1 - cw, (1 - cw) / 2
        a0, a1, a2 = 1 + alpha, -2 * cw, 1 - alpha
    elif kind == "highpass":
        b0, b1, b2 = (1 + cw) / 2, -(1 + cw), (1 + cw) / 2
        a0, a1, a2 = 1 + alpha, -2 * cw, 1 - alpha
    elif kind == "bandpass":
        b0, b1, b2 = alpha, 0.0, -alpha
        a0, a1, a2 = 1 + alpha, -2 * cw, 1 - alpha
    elif kind == "peak":
        a = 10 ** (gain_db / 40)
        b0, b1, b2 = 1 + alpha * a, -2 * cw, 1 - alpha * a
        a0, a1, a2 = 1 + alpha / a, -2 * cw, 1 - alpha / a
    else:
        raise ValueError(f"unknown filter kind {kind!r}")
    return b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0


def biquad(x, kind, fc, q=0.707, gain_db=0.0, step=32):
    """RBJ biquad. A curve for fc re-tunes the filter every `step` samples."""
    n = len(x)
    swept = not isinstance(fc, (int, float))
    fcs = curve(fc, n) if swept else None
    b0, b1, b2, a1, a2 = _coeffs(kind, fc if not swept else fcs[0] if n else 1000.0, q, gain_db)
    out = [0.0] * n
    z1 = z2 = 0.0
    for i in range(n):
        if swept and i % step == 0:
            b0, b1, b2, a1, a2 = _coeffs(kind, fcs[i], q, gain_db)
        xi = x[i]
        y = b0 * xi + z1
        z1 = b1 * xi - a1 * y + z2
        z2 = b2 * xi - a2 * y
        out[i] = y
    return out


def lowpass(x, fc, q=0.707):
    return biquad(x, "lowpass", fc, q)


def highpass(x, fc, q=0.707):
    return biquad(x, "highpass", fc, q)


def bandpass(x, fc, q=1.0):
    return biquad(x, "bandpass", fc, q)


def peak(x, fc, gain_db, q=1.0):
    return biquad(x, "peak", fc, q, gain_db)


def onepole(x, fc):
    """Gentle 6 dB/octave lowpass, for softening a raw source."""
    k = 1.0 - math.exp(-TAU * fc / SR)
    out = [0.0] * len(x)
    y = 0.0
    for i, xi in enumerate(x):
        y += k * (xi - y)
        out[i] = y
    return out


VOWELS = {
    # (F1, F2, F3) of an adult voice, Hz.
    "a": (730, 1090, 2440),
    "ae": (660, 1720, 2410),
    "e": (530, 1840, 2480),
    "i": (270, 2290, 3010),
    "o": (570, 840, 2410),
    "u": (300, 870, 2240),
    "uh": (640, 1190, 2390),
    "er": (490, 1350, 1690),
    "m": (250, 1100, 2200),
}


def formants(x, track, scale=1.0, q=8.0, gains=(1.0, 0.6, 0.3), step=64):
    """Shapes a buzzy source into vowels.

    track is [(time, vowel), ...]; the formant frequencies glide linearly between
    the points. scale shifts all formants, for smaller (>1) or larger (<1) throats.
    """
    bands = []
    for k in range(3):
        pts = [(t, VOWELS[v][k] * scale if isinstance(v, str) else v[k] * scale) for t, v in track]
        bands.append(line(pts, seconds_of(x)))
    out = [0.0] * len(x)
    for k in range(3):
        y = biquad(x, "bandpass", bands[k], q, step=step)
        g = gains[k]
        for i, yi in enumerate(y):
            out[i] += g * yi
    return out


def voice_source(f0, seconds, rng, jitter=0.01, breath=0.05, bright=3000.0):
    """A glottal-ish buzz: band-limited saw with pitch jitter and breath noise."""
    n = n_of(seconds)
    base = curve(f0, n)
    wobble = smooth_random(seconds, rng, rate=30.0)
    freq = [b * (1.0 + jitter * w) for b, w in zip(base, wobble)]
    buzz = onepole(osc("saw", freq, seconds), bright)
    air = noise(seconds, rng)
    return [b + breath * a for b, a in zip(buzz, air)]


def smooth_random(seconds, rng, rate=10.0):
    """A slowly wandering value in -1..1, new targets `rate` times a second."""
    n = n_of(seconds)
    out = [0.0] * n
    hop = max(1, int(SR / rate))
    a, b = rng.uniform(-1, 1), rng.uniform(-1, 1)
    for i in range(n):
        j = i % hop
        if j == 0 and i:
            a, b = b, rng.uniform(-1, 1)
        frac = j / hop
        frac = frac * frac * (3 - 2 * frac)
        out[i] = a + (b - a) * frac
    return out


# --- envelopes and arithmetic -------------------------------------------


def adsr(seconds, attack=0.005, decay=0.05, sustain=0.8, release=0.1):
    """Attack-decay-sustain-release over a note of the given total length."""
    hold_end = max(attack + decay, seconds - release)
    return line([(0, 0.0), (attack, 1.0), (attack + decay, sustain), (hold_end, sustain), (seconds, 0.0)],
                seconds)


def hit(seconds, decay, attack=0.001):
    """Percussive envelope: a fast rise and an exponential fall with time constant decay.

    The last stretch tapers to zero, so a decay that is cut short does not click.
    """
    n = n_of(seconds)
    na = max(1, n_of(attack))
    nt = max(1, min(n_of(0.02), n // 5))
    out = [i / na if i < na else math.exp(-(i - na) / (decay * SR)) for i in range(n)]
    for i in range(min(nt, n)):
        out[n - 1 - i] *= 0.5 - 0.5 * math.cos(math.pi * i / nt)
    return out


def mul(x, y):
    if isinstance(y, (int, float)):
        return [v * y for v in x]
    y = curve(y, len(x))
    return [a * b for a, b in zip(x, y)]


def add(*sigs):
    n = max(len(s) for s in sigs)
    out = [0.0] * n
    for s in sigs:
        for i, v in enumerate(s):
            out[i] += v
    return out


def mix(parts, seconds=None):
    """Mixes (signal, gain, start_seconds) parts into one signal."""
    end = max(n_of(at) + len(sig) for sig, _, at in parts)
    n = end if seconds is None else n_of(seconds)
    out = [0.0] * n
    for sig, gain, at in parts:
        off = n_of(at)
        for i, v in enumerate(sig):
            j = off + i
            if j >= n:
                break
            out[j] += gain * v
    return out


def concat(*sigs):
    out = []
    for s in sigs:
        out.extend(s)
    return out


def silence(seconds):
    return [0.0] * n_of(seconds)


def pad(x, seconds):
    n = n_of(seconds)
    return list(x[:n]) + [0.0] * max(0, n - len(x))


def drive(x, amount):
    """Soft saturation; amount 1 is gentle, 5 is a growl."""
    norm = math.tanh(amount)
    return [math.tanh(amount * v) / norm for v in x]


def fade(x, fade_in=0.0, fade_out=0.0):
    out = list(x)
    n = len(out)
    ni, no = n_of(fade_in), n_of(fade_out)
    for i in range(min(ni, n)):
        out[i] *= i / ni
    for i in range(min(no, n)):
        out[n - 1 - i] *= i / no
    return out


def normalize(x, level=1.0):
    m = max((abs(v) for v in x), default=0.0)
    return list(x) if m == 0 else [v * level / m for v in x]


def echo(x, delay, feedback=0.4, repeats=4, tail=0.0):
    """Discrete echoes, each feedback times the last, extending the signal by tail seconds."""
    out = pad(x, seconds_of(x) + tail)
    d = n_of(delay)
    g = 1.0
    src = list(x)
    for r in range(1, repeats + 1):
        g *= feedback
        off = d * r
        for i, v in enumerate(src):
            j = off + i
            if j >= len(out):
                break
            out[j] += g * v
    return out


def comb(x, delay, feedback):
    """Feedback comb: a short delay that rings at 1/delay Hz, for metal and robots."""
    d = max(1, n_of(delay))
    out = list(x)
    for i in range(d, len(out)):
        out[i] += feedback * out[i - d]
    return out


def ring(x, freq):
    """Ring modulation by a sine: the classic robot-voice treatment."""
    carrier = osc("sine", freq, seconds_of(x))
    return [a * b for a, b in zip(x, carrier)]


def crush(x, hold):
    """Sample-and-hold every `hold` samples: a lo-fi, digital grit."""
    out = list(x)
    for i in range(len(out)):
        out[i] = x[i - i % hold]
    return out


def reverse(x):
    return list(reversed(x))


def stereo(parts, seconds=None):
    """Mixes (signal, gain, start_seconds, pan) parts, pan -1..1 (equal power) into (left, right)."""
    left = [(sig, gain * math.cos((pan + 1) * math.pi / 4), at) for sig, gain, at, pan in parts]
    right = [(sig, gain * math.sin((pan + 1) * math.pi / 4), at) for sig, gain, at, pan in parts]
    return mix(left, seconds), mix(right, seconds)


def tame(x, crest_db=14.0, companion=None):
    """Soft-limits the loudest peaks to about crest_db over the RMS level.

    Clapping and drum hits measure quiet once their peak is normalised; this
    lets them sit as loud as the sustained sounds. A companion channel (the
    other side of a stereo pair) gets the same gain and curve.
    """
    both = list(x) + (list(companion) if companion is not None else [])
    rms = math.sqrt(sum(v * v for v in both) / max(1, len(both)))
    if rms == 0:
        return (x, companion) if companion is not None else x
    g = 10 ** (-crest_db / 20) / rms * 1.6
    tanh = math.tanh

    def shape(sig):
        return [tanh(g * v) for v in sig]

    return (shape(x), shape(companion)) if companion is not None else shape(x)
