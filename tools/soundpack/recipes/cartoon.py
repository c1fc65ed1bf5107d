"""Cartoon effects: springs, slide whistles, pops, bonks and sneaky music."""

import math

from dsp import (SR, add, adsr, bandpass, biquad, formants, highpass, hit, line, lowpass, mix, mul, n_of, noise, osc,
                 partials, tame)
import fluid
from recipes.kit import room


def boing(rng):
    """A plucked spring: the pitch wobbles fast, then settles as the twang dies away."""
    seconds = 1.1

    def pitch(t):
        wobble = 0.32 * math.exp(-t / 0.3) * math.sin(2 * math.pi * (11.0 - 3.0 * t) * t)
        return (170 + 60 * (1 - math.exp(-t / 0.15))) * (1 + wobble)

    freq = [pitch(i / SR) for i in range(n_of(seconds))]
    twang = osc("saw", freq, seconds)
    cutoff = [900 + 2600 * (0.5 + 0.5 * math.sin(2 * math.pi * (11.0 - 3.0 * i / SR) * i / SR))
              * math.exp(-i / SR / 0.5) for i in range(len(freq))]
    twang = biquad(twang, "lowpass", cutoff, 4.0)
    body = mul(osc("sine", freq, seconds), 0.5)
    return room(tame(mul(add(twang, body), hit(seconds, 0.35, 0.002)), 13), 20, 0.2, -12)


def whistle(rng, points, seconds):
    """A slide whistle: a near-pure tone, a little breath, a gentle vibrato."""
    base = line(points, seconds, exp=True)
    freq = [b * (1 + 0.008 * math.sin(2 * math.pi * 6 * i / SR)) for i, b in enumerate(base)]
    tone = add(osc("sine", freq, seconds), mul(osc("sine", [2 * f for f in freq], seconds), 0.12))
    breath = mul(biquad(noise(seconds, rng), "bandpass", freq, 6.0), 0.35)
    return mul(add(tone, breath), adsr(seconds, 0.006, 0.05, 0.9, 0.06))


def slide_up(rng):
    return room(whistle(rng, [(0, 420), (0.75, 1900), (0.85, 1950)], 0.85), 25, 0.25, -10)


def slide_down(rng):
    return room(whistle(rng, [(0, 2000), (0.08, 1950), (0.95, 380)], 0.95), 25, 0.25, -10)


def pop(rng, f_hi=1600, f_lo=350):
    seconds = 0.06
    tone = mul(osc("sine", line([(0, f_hi), (0.02, f_lo), (seconds, f_lo * 0.9)], seconds, exp=True), seconds),
               hit(seconds, 0.014, 0.0005))
    burst = mul(bandpass(noise(seconds, rng), 2500, 1.5), hit(seconds, 0.004, 0.0003))
    return add(tone, mul(burst, 0.6))


def cork_pop(rng):
    """A cork popping out, then the fizz of bubbles."""
    seconds = 0.75
    fizz = []
    for _ in range(n_of(seconds)):
        fizz.append(rng.uniform(-1, 1) if rng.random() < 0.08 else 0.0)
    fizz = mul(highpass(fizz, 4500), mul(hit(seconds, 0.18, 0.03), 0.15))
    return room(mix([(pop(rng), 1.0, 0.0), (fizz, 1.0, 0.04)]), 30, 0.2, -10)


def bonk(rng):
    """A wooden mallet on a cartoon head, and the little ring that follows."""
    wood = partials([(610, 1.0, 0.05), (1030, 0.6, 0.035), (1680, 0.35, 0.025), (2550, 0.2, 0.015)], 0.3, rng)
    thump = mul(osc("sine", line([(0, 160), (0.08, 85)], 0.25, exp=True), 0.25), hit(0.25, 0.06, 0.001))
    knock = mul(lowpass(noise(0.03, rng), 3000), hit(0.03, 0.004, 0.0003))
    ring_len = 0.7
    ring = mul(osc("sine", [2100 * (1 + 0.01 * math.sin(2 * math.pi * 9 * i / SR)) for i in range(n_of(ring_len))],
                   ring_len), line([(0, 0.0), (0.05, 0.12), (ring_len, 0.0)], ring_len))
    return room(mix([(wood, 1.0, 0.0), (thump, 0.9, 0.0), (knock, 0.5, 0.0), (ring, 1.0, 0.06)]), 20, 0.2, -12)


def zip_away(rng):
    """A character zips off: a rising zip, then a falling whoosh into the distance."""
    zip_len = 0.28
    zip_freq = line([(0, 250), (zip_len, 3200)], zip_len, exp=True)
    zipper = biquad(osc("saw", zip_freq, zip_len), "bandpass", zip_freq, 2.0)
    zipper = mul(zipper, line([(0, 0.5), (0.02, 1.0), (zip_len, 0.6)], zip_len))
    away_len = 0.55
    away = mul(osc("tri", line([(0, 1500), (away_len, 500)], away_len, exp=True), away_len),
               line([(0, 0.7), (away_len, 0.0)], away_len))
    whoosh_len = 0.8
    whoosh = biquad(noise(whoosh_len, rng), "bandpass", line([(0, 800), (0.3, 4000), (whoosh_len, 1200)],
                                                             whoosh_len, exp=True), 1.5)
    whoosh = mul(whoosh, line([(0, 0.2), (0.3, 0.6), (whoosh_len, 0.0)], whoosh_len))
    return room(mix([(zipper, 1.0, 0.0), (away, 0.5, 0.26), (whoosh, 0.7, 0.05)]), 30, 0.25, -10)


def tiptoe(rng):
    """Pizzicato strings and a staccato bassoon, creeping up on someone."""
    phrase = fluid.Phrase().program(0, 45).program(1, 70)
    steps = [55, 57, 58, 59, 60, None, 55, 67]
    for k, key in enumerate(steps):
        if key is None:
            continue
        at = k * 0.17
        phrase.note(0, key, 100, at, 0.12).note(1, key - 12, 75, at, 0.08)
    return fluid.render(phrase, 1.7)


def cartoon_fall(rng):
    """The long whistle of a fall from a cliff, then a dusty thud and a bounce."""
    fall = whistle(rng, [(0, 1700), (1.05, 260)], 1.1)

    def thud(level):
        body = mul(osc("sine", line([(0, 110), (0.2, 48)], 0.35, exp=True), 0.35), hit(0.35, 0.09, 0.001))
        dust = mul(lowpass(noise(0.35, rng), 900), hit(0.35, 0.06, 0.002))
        return mul(add(body, mul(dust, 0.7)), level)

    return room(mix([(fall, 0.7, 0.0), (thud(1.0), 1.0, 1.12), (thud(0.45), 1.0, 1.42)]), 25, 0.3, -10)


def squeak(rng, f0):
    seconds = 0.17
    freq = line([(0, f0 * 0.8), (0.05, f0 * 1.25), (seconds, f0 * 1.05)], seconds)
    reed = osc("pulse", freq, seconds, duty=0.3)
    tone = formants(reed, [(0, "i"), (seconds, "e")], scale=2.0, q=6, gains=(1.0, 0.8, 0.3))
    tone = lowpass(add(tone, mul(osc("sine", freq, seconds), 0.3)), 6500)
    return mul(tone, adsr(seconds, 0.003, 0.03, 0.9, 0.04))


def squeaky_toy(rng):
    return room(mix([(squeak(rng, 1150), 1.0, 0.0), (squeak(rng, 1250), 1.0, 0.26)]), 20, 0.2, -12)


def xylophone_run(rng):
    """A fast xylophone glissando up two octaves and a bright final note."""
    phrase = fluid.Phrase().program(0, 13)
    scale = [72, 74, 76, 79, 81, 84, 86, 88, 91, 93, 96]
    for k, key in enumerate(scale):
        phrase.note(0, key, 90 + k * 3, k * 0.045, 0.1)
    phrase.note(0, 96, 120, len(scale) * 0.045 + 0.08, 0.4).note(0, 84, 100, len(scale) * 0.045 + 0.08, 0.4)
    return fluid.render(phrase, 1.5)


SOUNDS = [
    ("Boing", "boing", 0x1F998, boing),
    ("Slide Whistle Up", "slide_up", 0x1F388, slide_up),
    ("Slide Whistle Down", "slide_down", 0x1FA82, slide_down),
    ("Cork Pop", "cork_pop", 0x1F37E, cork_pop),
    ("Bonk", "bonk", 0x1F528, bonk),
    ("Zip Away", "zip_away", 0x1F3C3, zip_away),
    ("Tiptoe", "tiptoe", 0x1F92B, tiptoe),
    ("Cartoon Fall", "cartoon_fall", 0x1F34C, cartoon_fall),
    ("Squeaky Toy", "squeaky_toy", 0x1F424, squeaky_toy),
    ("Xylophone Run", "xylophone_run", 0x1F3BC, xylophone_run),
]
