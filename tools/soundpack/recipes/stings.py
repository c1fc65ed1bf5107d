"""Drum hits and musical stings, played on the General MIDI soundfont, and a synthesised gong."""

import math

from dsp import fade, highpass, hit, lowpass, mix, mul, noise, partials, tame
import fluid
from recipes.kit import room

KICK, SIDE_STICK, SNARE, LOW_TOM, MID_TOM, HIGH_TOM, CRASH, SPLASH, CRASH2 = 36, 37, 38, 45, 47, 48, 49, 55, 57


def ba_dum_tss(rng):
    p = fluid.Phrase()
    p.drum(SNARE, 100, 0.0).drum(HIGH_TOM, 85, 0.0)
    p.drum(LOW_TOM, 110, 0.17).drum(KICK, 100, 0.17)
    p.drum(CRASH, 112, 0.38).drum(KICK, 115, 0.38)
    return fade(tame(fluid.render(p, 2.3, gain=0.8), 16), 0, 0.5)


def rimshot(rng):
    p = fluid.Phrase()
    p.drum(SIDE_STICK, 127, 0.0).drum(SNARE, 80, 0.0).drum(KICK, 90, 0.0)
    return tame(fluid.render(p, 0.7, gain=0.9), 16)


def sad_trombone(rng, hold=1.5):
    """Wah, wah, wah, waaah: four falling trombone notes, the last one wobbling."""
    p = fluid.Phrase().program(0, 57).bend_range(0, 2)
    keys = [58, 57, 56]
    step = 0.42
    for k, key in enumerate(keys):
        at = k * step
        p.note(0, key, 120 if k == 0 else 100, at, step - 0.04)
        for j, level in enumerate((100 if k == 0 else 70, 115, 100, 60)):
            p.cc(0, 11, level, at + j * 0.09)
        p.bend(0, 0.0, at)
        p.bend(0, -0.08, at + step - 0.06)
    last = len(keys) * step
    p.bend(0, 0.0, last).cc(0, 11, 80, last).cc(0, 11, 120, last + 0.15)
    p.note(0, 55, 105, last, hold)
    t = last + 0.25
    k = 0
    while t < last + hold:
        p.bend(0, (0.12 if k % 2 else -0.12) - 0.02 * k, t)
        t += 0.09
        k += 1
    p.cc(0, 11, 50, last + hold - 0.2)
    return fluid.render(p, last + hold + 0.5, gain=0.9)


def drum_roll(rng):
    p = fluid.Phrase()
    roll = 1.8
    t = 0.0
    k = 0
    while t < roll:
        velocity = int(45 + 65 * t / roll) + (6 if k % 2 else -6)
        p.drum(SNARE, max(1, min(127, velocity)), t, 0.05)
        t += 0.042
        k += 1
    p.drum(CRASH, 120, roll + 0.03).drum(KICK, 120, roll + 0.03)
    return fade(tame(fluid.render(p, roll + 1.8, gain=0.8), 16), 0, 0.6)


def dun_dun_dun(rng, hold=1.8):
    """A dramatic reveal: two stabs and a long, dark chord with a timpani roll."""
    p = fluid.Phrase().program(0, 61).program(1, 48).program(2, 47)
    stab = [48, 55, 60]
    for at in (0.0, 0.36):
        for key in stab:
            p.note(0, key, 115, at, 0.24).note(1, key - 12, 100, at, 0.26)
        p.note(2, 36, 120, at, 0.3)
    long_at = 0.8
    for key in (42, 48, 54):
        p.note(0, key, 120, long_at, hold).note(1, key, 105, long_at, hold + 0.2)
    t = long_at
    while t < long_at + hold - 0.3:
        p.note(2, 30, 90 if t > long_at else 127, t, 0.06)
        t += 0.06
    return fade(fluid.render(p, long_at + hold + 0.6, gain=0.7), 0, 0.4)


def ta_da(rng):
    p = fluid.Phrase().program(0, 56).program(1, 61).program(2, 47)
    for key in (67, 71, 74):
        p.note(0, key, 100, 0.0, 0.12)
    for key in (72, 76, 79, 84):
        p.note(0, key, 118, 0.18, 1.2)
    for key in (48, 60, 64, 67):
        p.note(1, key, 110, 0.18, 1.2)
    p.note(2, 36, 127, 0.18, 0.5)
    p.drum(CRASH, 118, 0.18).drum(KICK, 110, 0.18).drum(SNARE, 90, 0.0)
    return fade(fluid.render(p, 2.1, gain=0.7), 0, 0.4)


def gong(rng):
    """A big tam-tam: dozens of inharmonic partials, low ones ringing long, each pair beating."""
    seconds = 3.8
    base = 92.0
    tones = []
    for k in range(44):
        ratio = 1.0 if k == 0 else math.exp(rng.uniform(0.3, math.log(48)))
        amp = 0.9 / ratio ** 0.55
        decay = 2.8 / ratio ** 0.35
        tones.append((base * ratio, amp, decay))
        tones.append((base * ratio * rng.uniform(1.002, 1.006), amp * 0.6, decay * 0.9))
    body = partials(tones, seconds, rng)
    shimmer = mul(highpass(noise(seconds, rng), 2500), hit(seconds, 0.7, 0.15))
    mallet = mul(lowpass(noise(0.12, rng), 400), hit(0.12, 0.03, 0.001))
    sig = mix([(body, 1.0, 0.0), (shimmer, 0.04, 0.0), (mallet, 1.5, 0.0)])
    return fade(room(sig, 60, 0.0, -8, size=100), 0, 0.8)


def crash_cymbal(rng):
    p = fluid.Phrase()
    p.drum(CRASH, 125, 0.0).drum(CRASH2, 110, 0.0).drum(KICK, 127, 0.0)
    return fade(tame(fluid.render(p, 2.6, gain=0.8), 16), 0, 0.8)


def suspense(rng):
    """Tremolo strings on a diminished chord, swelling up."""
    p = fluid.Phrase().program(0, 44).program(1, 47)
    seconds = 2.6
    for key in (48, 51, 54, 57, 60):
        p.note(0, key, 100, 0.0, seconds - 0.3)
    for j in range(12):
        p.cc(0, 11, 75 + j * 4, j * 0.18)
    t = 0.0
    while t < seconds - 0.4:
        p.note(1, 36, int(60 + 50 * t / seconds), t, 0.05)
        t += 0.07
    p.note(0, 61, 127, seconds - 0.35, 0.3).note(1, 36, 127, seconds - 0.35, 0.3)
    return fade(fluid.render(p, seconds + 0.6, gain=0.7), 0, 0.3)


SOUNDS = [
    ("Ba-Dum-Tss", "ba_dum_tss", 0x1F941, ba_dum_tss),
    ("Rimshot", "rimshot", 0x1F606, rimshot),
    ("Sad Trombone", "sad_trombone", 0x1F622, sad_trombone),
    ("Drum Roll", "drum_roll", 0x1FA98, drum_roll),
    ("Dun Dun Dun", "dun_dun_dun", 0x1F631, dun_dun_dun),
    ("Ta-Da!", "ta_da", 0x1F389, ta_da),
    ("Gong", "gong", 0x1F9D8, gong),
    ("Crash Cymbal", "crash_cymbal", 0x1F4A5, crash_cymbal),
    ("Suspense", "suspense", 0x1F575, suspense),
]
