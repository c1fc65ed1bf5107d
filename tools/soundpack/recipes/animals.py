"""Farm and wild animals, sung by a formant voice: a buzz shaped into vowels."""

import math

from dsp import (SR, add, bandpass, drive, fade, formants, hit, line, lowpass, mix, mul, n_of, noise, osc, stereo,
                 voice_source)
from recipes.kit import room


def call(rng, seconds, f0_points, vowels, scale, env, jitter=0.01, breath=0.05, bright=3000.0, q=8.0,
         gains=(1.0, 0.6, 0.3)):
    """One animal call: pitch contour, vowel contour and envelope over a glottal buzz."""
    src = voice_source(line(f0_points, seconds, exp=True), seconds, rng, jitter, breath, bright)
    return mul(formants(src, vowels, scale=scale, q=q, gains=gains), env)


def cow_moo(rng):
    seconds = 1.7
    env = line([(0, 0.35), (0.25, 1.0), (1.2, 0.9), (seconds, 0.0)], seconds)
    moo = call(rng, seconds, [(0, 100), (0.3, 124), (0.9, 128), (seconds, 98)],
               [(0, "m"), (0.2, "u"), (0.6, "o"), (1.2, "u"), (seconds, "m")], 0.7, env, jitter=0.015,
               breath=0.08, bright=1800, q=6)
    return room(lowpass(moo, 3500), 30, 0.3, -10)


def cat_meow(rng):
    seconds = 0.85
    env = line([(0, 0.3), (0.06, 1.0), (0.5, 0.9), (seconds, 0.0)], seconds)
    vib = osc("sine", 6.0, seconds)
    base = line([(0, 520), (0.15, 700), (0.38, 760), (seconds, 470)], seconds, exp=True)
    src = voice_source([b * (1 + 0.012 * v) for b, v in zip(base, vib)], seconds, rng, 0.008, 0.04, 5000)
    meow = formants(src, [(0, "i"), (0.12, "e"), (0.32, "a"), (0.55, "o"), (seconds, "u")], scale=1.55, q=7)
    return room(mul(meow, env), 25, 0.25, -12)


def bark(rng, f0):
    seconds = 0.2
    src = voice_source(line([(0, f0 * 0.9), (0.03, f0 * 1.15), (seconds, f0 * 0.7)], seconds, exp=True), seconds,
                       rng, 0.06, 0.35, 4000)
    woof = formants(drive(src, 2.0), [(0, "a"), (0.08, "uh"), (seconds, "o")], scale=1.05, q=5)
    return fade(mul(woof, hit(seconds, 0.07, 0.003)), 0, 0.03)


def dog_bark(rng):
    return room(mix([(bark(rng, 480), 1.0, 0.0), (bark(rng, 520), 0.9, 0.27)]), 30, 0.35, -9)


def quack(rng, f0, seconds=0.17):
    freq = line([(0, f0 * 1.1), (0.04, f0), (seconds, f0 * 0.85)], seconds)
    reed = osc("pulse", freq, seconds, duty=0.12)
    nasal = formants(reed, [(0, (900, 1500, 2600)), (seconds, (800, 1300, 2500))], q=9, gains=(1.0, 1.0, 0.5))
    nasal = add(nasal, mul(bandpass(noise(seconds, rng), 1200, 2), 0.2))
    return mul(drive(nasal, 1.5), line([(0, 0.6), (0.01, 1.0), (0.1, 0.8), (seconds, 0.0)], seconds))


def duck_quack(rng):
    return mix([(quack(rng, 230), 1.0, 0.0), (quack(rng, 220), 0.95, 0.22), (quack(rng, 205, 0.24), 0.9, 0.44)])


def sheep_baa(rng):
    seconds = 1.05
    n = n_of(seconds)
    base = line([(0, 330), (0.15, 360), (seconds, 320)], seconds)
    freq = [b * (1 + 0.035 * math.sin(2 * math.pi * 7.0 * i / SR)) for i, b in enumerate(base)]
    src = voice_source(freq, seconds, rng, 0.01, 0.06, 4000)
    baa = formants(src, [(0, "m"), (0.06, "e"), (0.2, "ae"), (0.8, "a"), (seconds, "uh")], scale=1.25, q=7)
    bleat = [0.65 + 0.35 * math.sin(2 * math.pi * 21 * i / SR) for i in range(n)]
    env = line([(0, 0.4), (0.05, 1.0), (0.75, 0.85), (seconds, 0.0)], seconds)
    return room(mul(mul(baa, bleat), env), 25, 0.3, -12)


def hoot(rng, seconds, f0):
    freq = line([(0, f0 * 0.93), (0.05, f0), (seconds, f0 * 0.94)], seconds)
    tone = add(osc("sine", freq, seconds), mul(osc("sine", [2 * f for f in freq], seconds), 0.08))
    air = mul(bandpass(noise(seconds, rng), f0, 4), 0.25)
    return mul(add(tone, air), line([(0, 0.0), (0.02, 1.0), (seconds - 0.12, 0.8), (seconds, 0.0)], seconds))


def owl_hoot(rng):
    return room(mix([(hoot(rng, 0.5, 400), 1.0, 0.0), (hoot(rng, 0.2, 410), 0.8, 0.68),
                     (hoot(rng, 0.55, 395), 0.9, 0.94)]), 60, 0.6, -6, size=100)


def wolf_howl(rng):
    seconds = 2.4
    base = line([(0, 390), (0.4, 620), (1.5, 660), (seconds, 470)], seconds, exp=True)
    depth = line([(0, 0.0), (0.6, 0.004), (seconds, 0.018)], seconds)
    freq = [b * (1 + d * math.sin(2 * math.pi * 5.2 * i / SR)) for i, (b, d) in enumerate(zip(base, depth))]
    pure = osc("sine", freq, seconds)
    throat = formants(voice_source(freq, seconds, rng, 0.004, 0.05, 2000), [(0, "u"), (0.8, "o"), (seconds, "u")],
                      scale=1.3, q=6)
    env = line([(0, 0.0), (0.03, 0.6), (0.4, 1.0), (1.9, 0.9), (seconds, 0.0)], seconds)
    return room(mul(add(mul(pure, 0.7), mul(throat, 0.5)), env), 75, 1.2, -3, size=100, predelay=20)


def chirp(f_hi, f_lo, seconds, up=False):
    pts = [(0, f_lo), (seconds, f_hi)] if up else [(0, f_hi), (seconds, f_lo)]
    freq = line(pts, seconds, exp=True)
    tone = add(osc("sine", freq, seconds), mul(osc("sine", [2 * f for f in freq], seconds), 0.06))
    return mul(tone, line([(0, 0.0), (0.004, 1.0), (seconds * 0.6, 0.7), (seconds, 0.0)], seconds))


def bird_tweet(rng):
    parts = [(chirp(5200, 2600, 0.07), 1.0, 0.0), (chirp(5400, 2800, 0.07), 0.9, 0.14),
             (chirp(4200, 2500, 0.12, up=True), 0.8, 0.3)]
    for k in range(7):
        parts.append((chirp(4600, 3400, 0.035), 0.55 + 0.04 * k, 0.5 + k * 0.055))
    parts.append((chirp(5600, 3000, 0.1), 0.9, 0.95))
    return room(mix(parts), 35, 0.3, -10)


def ribbit(rng, f0):
    seconds = 0.13
    src = osc("pulse", line([(0, f0), (seconds, f0 * 0.85)], seconds), seconds, duty=0.08)
    body = add(bandpass(src, 520, 3), mul(bandpass(src, 1300, 4), 0.6))
    return mul(drive(body, 2.0), line([(0, 0.5), (0.008, 1.0), (0.09, 0.7), (seconds, 0.0)], seconds))


def frog_ribbit(rng):
    parts = []
    for k, at in enumerate((0.0, 0.52)):
        parts += [(ribbit(rng, 95 - 5 * k), 1.0, at), (ribbit(rng, 120 - 5 * k), 0.9, at + 0.17)]
    return room(mix(parts), 40, 0.3, -10)


def crickets(rng):
    """Two crickets, left and right, each chirping in little bursts of pulses."""
    seconds = 2.1
    parts = []
    for pan, freq, period, start in ((-0.6, 4700, 0.42, 0.0), (0.6, 4300, 0.55, 0.21)):
        t = start
        while t < seconds - 0.2:
            for p in range(4):
                pulse = mul(osc("sine", freq, 0.014), hit(0.014, 0.006, 0.001))
                parts.append((pulse, 0.8 + 0.05 * rng.random(), t + p * 0.03, pan))
            t += period * rng.uniform(0.95, 1.05)
    left, right = stereo(parts, seconds)
    return room(left, 40, 0.3, -8), room(right, 40, 0.3, -8)


SOUNDS = [
    ("Cow Moo", "cow_moo", 0x1F404, cow_moo),
    ("Cat Meow", "cat_meow", 0x1F431, cat_meow),
    ("Dog Bark", "dog_bark", 0x1F436, dog_bark),
    ("Duck Quack", "duck_quack", 0x1F986, duck_quack),
    ("Sheep Baa", "sheep_baa", 0x1F411, sheep_baa),
    ("Owl Hoot", "owl_hoot", 0x1F989, owl_hoot),
    ("Wolf Howl", "wolf_howl", 0x1F43A, wolf_howl),
    ("Bird Tweet", "bird_tweet", 0x1F426, bird_tweet),
    ("Frog Ribbit", "frog_ribbit", 0x1F438, frog_ribbit),
    ("Crickets", "crickets", 0x1F997, crickets),
]
