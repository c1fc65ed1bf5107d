"""Sci-fi: lasers, warp drives, teleporters and chattering aliens."""

import math

from dsp import SR, add, adsr, biquad, concat, echo, fade, fm, hit, line, lowpass, mix, mul, n_of, noise, osc
import soxio
from recipes.kit import room


def pew(rng, f_hi=2600.0, f_lo=190.0, seconds=0.22):
    freq = line([(0, f_hi), (seconds, f_lo)], seconds, exp=True)
    body = add(mul(osc("square", freq, seconds), 0.35), fm(freq, 1.5, line([(0, 3.0), (seconds, 0.5)], seconds),
                                                          seconds))
    return mul(lowpass(body, 7000), hit(seconds, 0.1, 0.001))


def laser_zap(rng):
    return room(echo(pew(rng), 0.085, 0.38, 4, tail=0.4), 30, 0.2, -12)


def laser_burst(rng):
    shots = [(pew(rng, 2600 - 150 * k, 200 + 10 * k, 0.13), 1.0 - 0.06 * k, k * 0.11) for k in range(5)]
    return room(echo(mix(shots), 0.07, 0.3, 3, tail=0.25), 30, 0.2, -12)


def phaser_beam(rng):
    """A sustained beam: a whining FM core, a buzzing body and a phaser sweep."""
    seconds = 1.6
    whine_f = [1760 * (1 + 0.01 * math.sin(2 * math.pi * 9 * i / SR)) for i in range(n_of(seconds))]
    whine = fm(whine_f, 0.5, 1.2, seconds)
    buzz = add(osc("saw", 220, seconds), osc("saw", 331, seconds, phase=0.4))
    sweep = [1200 + 900 * math.sin(2 * math.pi * 1.3 * i / SR) for i in range(n_of(seconds))]
    buzz = biquad(buzz, "bandpass", sweep, 3.0)
    beam = mul(add(mul(whine, 0.5), buzz), adsr(seconds, 0.004, 0.08, 0.85, 0.2))
    return soxio.fx(beam, ["phaser", "0.8", "0.74", "3", "0.4", "0.5", "-t"])


def warp_drive(rng):
    """Engines spooling up: rising hum, rising whoosh, then the jump."""
    seconds = 2.5
    hum_f = line([(0, 55), (2.1, 330), (seconds, 880)], seconds, exp=True)
    hum = add(osc("saw", hum_f, seconds), osc("saw", [f * 1.5 * 1.003 for f in hum_f], seconds))
    hum = lowpass(hum, line([(0, 300), (2.1, 3000), (seconds, 8000)], seconds, exp=True))
    whoosh = biquad(noise(seconds, rng), "bandpass", line([(0, 250), (2.2, 5000), (seconds, 9000)], seconds,
                                                          exp=True), 2.5)
    env = line([(0, 0.35), (1.8, 0.8), (2.2, 1.0), (seconds, 0.0)], seconds)
    return room(mul(add(mul(hum, 0.5), whoosh), env), 40, 0.5, -8)


def teleport(rng):
    """A shimmering arpeggio of bell tones over a warbling sweep."""
    seconds = 1.3
    notes = [523.25 * 2 ** (s / 12) for s in (0, 4, 7, 12, 16, 19, 24, 28, 31, 36)]
    parts = []
    for k, f in enumerate(notes * 2):
        at = k * 0.05
        if at > seconds - 0.3:
            break
        tone = mul(fm(f, 3.5, line([(0, 2.0), (0.2, 0.2)], 0.25), 0.25), hit(0.25, 0.08, 0.002))
        parts.append((tone, 0.5, at))
    sweep_f = line([(0, 300), (seconds, 1800)], seconds, exp=True)
    sweep = mul(osc("sine", sweep_f, seconds), [0.5 + 0.5 * math.sin(2 * math.pi * 22 * i / SR)
                                                for i in range(n_of(seconds))])
    parts.append((mul(sweep, line([(0, 0.3), (0.3, 0.4), (seconds, 0.0)], seconds)), 1.0, 0.0))
    return room(lowpass(echo(mix(parts), 0.12, 0.3, 3, tail=0.3), 9000), 40, 0.3, -10)


def chip(freq, seconds, duty=0.25):
    return mul(osc("pulse", freq, seconds, duty=duty), adsr(seconds, 0.002, 0.02, 0.8, 0.01))


def power_up(rng):
    """An 8-bit power-up: a fast climbing arpeggio and a trilling top note."""
    keys = [0, 4, 7, 12, 16, 19, 24]
    notes = [chip(line([(0, 262 * 2 ** (k / 12) * 0.97), (0.03, 262 * 2 ** (k / 12))], 0.055), 0.055) for k in keys]
    top = 262 * 2 ** (24 / 12)
    trill = chip([top * (1 + 0.02 * math.sin(2 * math.pi * 14 * i / SR)) for i in range(n_of(0.35))], 0.35)
    return room(mul(lowpass(concat(*notes, fade(trill, 0, 0.15)), 9000), 0.8), 20, 0.2, -14)


def power_down(rng):
    """Machinery winding down: a falling tone whose wobble slows as it dies."""
    seconds = 1.5
    freq = line([(0, 900), (seconds, 55)], seconds, exp=True)
    n = n_of(seconds)
    phase = 0.0
    wobble = []
    for i in range(n):
        rate = 22 * (1 - i / n) + 2
        phase += rate / SR
        wobble.append(0.6 + 0.4 * math.sin(2 * math.pi * phase))
    tone = add(osc("saw", freq, seconds), mul(osc("square", [f * 0.5 for f in freq], seconds), 0.4))
    tone = lowpass(tone, line([(0, 5000), (seconds, 300)], seconds, exp=True))
    return room(mul(mul(tone, wobble), line([(0, 1.0), (1.1, 0.7), (seconds, 0.0)], seconds)), 30, 0.3, -12)


def alien_beeps(rng):
    """An alien droid chattering: random blips that glide between pitches."""
    parts = []
    t = 0.0
    while t < 1.2:
        seconds = rng.uniform(0.04, 0.12)
        f0, f1 = rng.uniform(700, 3200), rng.uniform(700, 3200)
        freq = line([(0, f0), (seconds, f1)], seconds, exp=True)
        tone = add(osc("sine", freq, seconds), mul(osc("square", freq, seconds), 0.08))
        parts.append((mul(tone, adsr(seconds, 0.002, 0.01, 0.9, 0.012)), rng.uniform(0.6, 1.0), t))
        t += seconds + (rng.uniform(0.0, 0.06) if rng.random() < 0.6 else 0.0)
    return room(mix(parts), 25, 0.2, -12)


def ufo_hover(rng):
    """A flying saucer: a deep-vibrato theremin tone over a throbbing hum."""
    seconds = 2.2
    n = n_of(seconds)
    drift = line([(0, 620), (1.1, 700), (seconds, 560)], seconds, exp=True)
    freq = [d * (1 + 0.07 * math.sin(2 * math.pi * 6.5 * i / SR)) for i, d in enumerate(drift)]
    tone = add(osc("sine", freq, seconds), mul(osc("sine", [2 * f for f in freq], seconds), 0.15))
    hum = lowpass(add(osc("saw", 70, seconds), osc("saw", 70.6, seconds, phase=0.5)), 400)
    throb = [0.6 + 0.4 * math.sin(2 * math.pi * 3.0 * i / SR) for i in range(n)]
    sig = add(mul(tone, 0.6), mul(mul(hum, throb), 0.5))
    sig = mul(sig, adsr(seconds, 0.01, 0.1, 0.9, 0.3))
    return room(soxio.fx(sig, ["chorus", "0.7", "0.9", "55", "0.4", "0.25", "2", "-t"]), 50, 0.4, -8)


SOUNDS = [
    ("Laser Zap", "laser_zap", 0x1F52B, laser_zap),
    ("Laser Burst", "laser_burst", 0x26A1, laser_burst),
    ("Phaser Beam", "phaser_beam", 0x1F526, phaser_beam),
    ("Warp Drive", "warp_drive", 0x1F680, warp_drive),
    ("Teleport", "teleport", 0x2728, teleport),
    ("Power Up", "power_up", 0x1F50B, power_up),
    ("Power Down", "power_down", 0x1F4F4, power_down),
    ("Alien Beeps", "alien_beeps", 0x1F47E, alien_beeps),
    ("UFO Hover", "ufo_hover", 0x1F6F8, ufo_hover),
]
