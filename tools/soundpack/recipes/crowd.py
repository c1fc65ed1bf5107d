"""Crowds: clapping hands and many formant voices, spread across the stereo field."""

import math

from dsp import SR, add, bandpass, fade, formants, line, lowpass, mul, n_of, noise, osc, stereo, tame, voice_source
from recipes.kit import room

CLAP_BANDS = [(650, -0.7), (900, 0.5), (1200, -0.2), (1550, 0.7), (2000, -0.5), (2600, 0.2)]


def clap(rng):
    """One pair of hands: a few milliseconds of noise with a sharp decay."""
    n = n_of(0.014)
    tau = rng.uniform(0.0018, 0.0032) * SR
    return [rng.uniform(-1, 1) * math.exp(-i / tau) for i in range(n)]


def hands(rng, seconds, clappers, rate=(3.8, 6.0), stop=(0.8, 1.0), jitter=0.01):
    """Applause: each clapper claps at its own rate until it stops; returns (left, right).

    Clappers are sorted into bands with their own hand resonance and place in the room.
    """
    n = n_of(seconds)
    bands = [[0.0] * n for _ in CLAP_BANDS]
    for c in range(clappers):
        band = bands[c % len(bands)]
        period = 1.0 / rng.uniform(*rate)
        t = 0.0 if c < 3 else rng.uniform(0, period)
        until = seconds * rng.uniform(*stop)
        level = rng.uniform(0.5, 1.0)
        while t < until:
            burst = clap(rng)
            gain = level * rng.uniform(0.7, 1.0)
            off = n_of(max(0.0, t + rng.uniform(-jitter, jitter) if t > 0 else 0.0))
            for i, v in enumerate(burst):
                if off + i < n:
                    band[off + i] += gain * v
            t += period * rng.uniform(0.92, 1.08)
    parts = []
    for (centre, pan), band in zip(CLAP_BANDS, bands):
        parts.append((add(bandpass(band, centre, 1.1), mul(lowpass(band, 4500), 0.25)), 1.0, 0.0, pan))
    return stereo(parts, seconds)


def voices(rng, count, make, spread=0.15, width=0.8):
    """A crowd of voices: make(rng, k) gives one voice; all but the first start a little late."""
    parts = []
    for k in range(count):
        at = 0.0 if k == 0 else rng.uniform(0.0, spread)
        parts.append((make(rng, k), rng.uniform(0.6, 1.0), at, rng.uniform(-width, width)))
    return stereo(parts)


def person(rng, k):
    """Pitch and throat size of the k-th person in a crowd, alternating low and high voices."""
    if k % 2:
        return rng.uniform(180, 270), rng.uniform(1.08, 1.2)
    return rng.uniform(95, 150), rng.uniform(0.92, 1.02)


def sung(rng, seconds, f0_points, vowels, scale, env_points, breath=0.06, vibrato=0.0):
    base = line(f0_points, seconds, exp=True)
    if vibrato:
        rate = rng.uniform(4.5, 6.5)
        base = [b * (1 + vibrato * math.sin(2 * math.pi * rate * i / SR)) for i, b in enumerate(base)]
    src = voice_source(base, seconds, rng, 0.02, breath, 3500)
    return mul(formants(src, vowels, scale=scale, q=7), line(env_points, seconds))


def stereo_room(pair, reverberance=50, tail=0.5, wet_db=-8):
    return room(pair[0], reverberance, tail, wet_db, size=100), room(pair[1], reverberance, tail, wet_db, size=100)


def tamed(pair, crest_db):
    return tame(pair[0], crest_db, pair[1])


def add_pairs(*pairs):
    return add(*[p[0] for p in pairs]), add(*[p[1] for p in pairs])


def scale_pair(pair, gain):
    return mul(pair[0], gain), mul(pair[1], gain)


def applause(rng):
    seconds = 3.3
    clapping = hands(rng, seconds, 48, stop=(0.55, 1.0))
    murmur = mul(lowpass(noise(seconds, rng, "pink"), 900), line([(0, 0.5), (2.0, 0.4), (seconds, 0.0)], seconds))
    left, right = tamed(add_pairs(clapping, (mul(murmur, 0.15), mul(murmur, 0.15))), 11)
    return stereo_room((fade(left, 0, 0.3), fade(right, 0, 0.3)), 45, 0.4, -10)


def golf_clap(rng):
    seconds = 2.4
    clapping = tamed(hands(rng, seconds, 4, rate=(2.2, 2.8), stop=(0.85, 1.0), jitter=0.03), 18)
    return stereo_room(clapping, 35, 0.4, -12)


def big_cheer(rng):
    seconds = 3.0

    def yeah(rng, k):
        f0, size = person(rng, k)
        length = rng.uniform(1.3, 2.1)
        if k % 3 == 0:  # a "woo"
            return sung(rng, length, [(0, f0 * 1.4), (0.25, f0 * 2.0), (length, f0 * 1.6)],
                        [(0, "u"), (0.5, "o"), (length, "u")], size, [(0, 0.5), (0.1, 1.0), (length, 0.0)], 0.1,
                        0.02)
        return sung(rng, length, [(0, f0 * 1.1), (0.3, f0 * 1.45), (length, f0 * 1.2)],
                    [(0, "i"), (0.12, "e"), (0.35, "ae"), (length, "a")], size,
                    [(0, 0.5), (0.08, 1.0), (length * 0.6, 0.7), (length, 0.0)], 0.12, 0.01)

    crowd = voices(rng, 22, yeah, spread=0.4)
    clapping = scale_pair(hands(rng, seconds, 30, stop=(0.7, 1.0)), 0.5)
    whistle_len = 1.1
    whistle_f = line([(0, 2100), (0.2, 2900), (0.8, 2700), (whistle_len, 2300)], whistle_len, exp=True)
    whistle = mul(osc("sine", whistle_f, whistle_len), line([(0, 0.0), (0.05, 0.25), (whistle_len, 0.0)],
                                                            whistle_len))
    whistles = stereo([(whistle, 1.0, 0.3, 0.6), (whistle, 0.6, 1.3, -0.5)], seconds)
    left, right = add_pairs(crowd, clapping, whistles)
    return stereo_room((fade(left, 0, 0.5), fade(right, 0, 0.5)), 50, 0.4, -9)


def laugh_track(rng):
    """A studio audience laughing: each person a run of breathy "ha"s, falling in pitch."""

    def laugher(rng, k):
        f0, size = person(rng, k)
        rate = rng.uniform(4.2, 6.0)
        count = rng.randint(5, 9)
        seconds = count / rate + 0.2
        n = n_of(seconds)
        voiced = [0.0] * n
        breath = [0.0] * n
        for s in range(count):
            at = s / rate
            level = 1.0 - 0.5 * s / count
            for i in range(n_of(at), min(n, n_of(at + 0.16))):
                t = i / SR - at
                breath[i] = max(breath[i], level * math.exp(-((t - 0.015) / 0.02) ** 2))
                voiced[i] = max(voiced[i], level * min(1.0, t / 0.03) * math.exp(-max(0.0, t - 0.06) / 0.03))
        pitch = line([(0, f0 * 1.35), (seconds, f0 * 1.0)], seconds, exp=True)
        buzz = mul(voice_source(pitch, seconds, rng, 0.03, 0.0, 3500), voiced)
        air = mul(noise(seconds, rng), mul(breath, 0.5))
        vowel = "a" if k % 2 else "ae"
        return formants(add(buzz, air), [(0, vowel), (seconds, vowel)], scale=size, q=6)

    crowd = voices(rng, 16, laugher, spread=0.5)
    return stereo_room(crowd, 45, 0.5, -9)


def aww(rng):
    def one(rng, k):
        f0, size = person(rng, k)
        seconds = rng.uniform(1.3, 1.6)
        return sung(rng, seconds, [(0, f0 * 1.35), (0.15, f0 * 1.4), (seconds, f0 * 0.95)],
                    [(0, "a"), (0.5, "o"), (seconds, "u")], size, [(0, 0.5), (0.08, 1.0), (seconds, 0.0)], 0.08,
                    0.01)

    return stereo_room(voices(rng, 18, one, spread=0.12), 45, 0.5, -9)


def ooh(rng):
    def one(rng, k):
        f0, size = person(rng, k)
        seconds = rng.uniform(1.2, 1.5)
        return sung(rng, seconds, [(0, f0 * 1.0), (0.5, f0 * 1.45), (seconds, f0 * 1.1)],
                    [(0, "u"), (0.6, "o"), (seconds, "u")], size, [(0, 0.5), (0.1, 0.8), (0.5, 1.0), (seconds, 0.0)],
                    0.07, 0.012)

    return stereo_room(voices(rng, 18, one, spread=0.12), 45, 0.5, -9)


def boo(rng):
    def one(rng, k):
        f0, size = person(rng, k)
        seconds = rng.uniform(1.4, 1.8)
        return sung(rng, seconds, [(0, f0 * 0.95), (0.1, f0), (seconds, f0 * 0.85)],
                    [(0, "m"), (0.05, "u"), (seconds, "u")], size, [(0, 0.6), (0.04, 1.0), (seconds, 0.0)], 0.1,
                    0.015)

    return stereo_room(voices(rng, 20, one, spread=0.2), 45, 0.5, -9)


def gasp(rng):
    """A room drawing breath in surprise: breathy noise through an open vowel."""

    def one(rng, k):
        _, size = person(rng, k)
        seconds = rng.uniform(0.35, 0.5)
        air = lowpass(noise(seconds, rng), 6000)
        env = line([(0, 0.3), (0.04, 1.0), (0.12, 0.8), (seconds, 0.0)], seconds)
        return mul(formants(air, [(0, "a"), (seconds, "uh")], scale=size, q=5), env)

    return stereo_room(voices(rng, 14, one, spread=0.06), 40, 0.4, -10)


SOUNDS = [
    ("Applause", "applause", 0x1F44F, applause),
    ("Golf Clap", "golf_clap", 0x26F3, golf_clap),
    ("Big Cheer", "big_cheer", 0x1F64C, big_cheer),
    ("Laugh Track", "laugh_track", 0x1F923, laugh_track),
    ("Aww", "aww", 0x1F97A, aww),
    ("Ooh", "ooh", 0x1F62E, ooh),
    ("Boo", "boo", 0x1F44E, boo),
    ("Gasp", "gasp", 0x1F632, gasp),
]
