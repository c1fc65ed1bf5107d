"""Alarms, sirens and bells."""

import math

from dsp import (SR, add, adsr, bandpass, drive, fade, highpass, line, lowpass, mix, mul, n_of, noise, osc, partials,
                 tame)
import fluid
from recipes.kit import room


def beep(freq, seconds):
    tone = add(osc("sine", freq, seconds), mul(osc("square", freq, seconds), 0.12))
    return mul(tone, adsr(seconds, 0.002, 0.01, 0.9, 0.01))


def alarm_clock(rng):
    """A digital bedside alarm: two bursts of four quick beeps."""
    parts = []
    for group in range(2):
        for k in range(4):
            parts.append((beep(2048, 0.07), 1.0, group * 0.75 + k * 0.12))
    return room(mix(parts), 15, 0.15, -16)


def strike(rng, freq, seconds=0.45, bright=1.0):
    """One hammer blow on a small bell dome."""
    ratios = [(1.0, 1.0, 0.5), (2.32, 0.5 * bright, 0.25), (4.25, 0.22 * bright, 0.1), (6.63, 0.08 * bright, 0.05)]
    tones = [(freq * r, a, d) for r, a, d in ratios] + [(freq * 1.004, 0.5, 0.45)]
    return partials(tones, seconds, rng)


def ringing(rng, seconds, domes, rate, ring_out=0.6):
    """A clapper hammering between bell domes `rate` times a second, then ringing out."""
    parts = []
    t = 0.0
    k = 0
    while t < seconds:
        freq = domes[k % len(domes)]
        parts.append((strike(rng, freq), rng.uniform(0.75, 1.0), t))
        t += 1.0 / rate * rng.uniform(0.95, 1.05)
        k += 1
    return mix(parts, seconds + ring_out)


def old_alarm(rng):
    return room(fade(ringing(rng, 1.9, [2150, 2420], 17), 0, 0.5), 20, 0.2, -14)


def siren(rng):
    """A police wail: a horn-speaker tone sweeping up and down."""
    seconds = 3.3
    n = n_of(seconds)
    freq = [950 - 330 * math.cos(2 * math.pi * i / SR / 1.6) for i in range(n)]
    tone = add(osc("tri", freq, seconds), mul(osc("square", freq, seconds), 0.2))
    tone = drive(bandpass(tone, 1300, 0.6), 1.5)
    return room(mul(tone, adsr(seconds, 0.01, 0.05, 0.95, 0.3)), 50, 0.5, -8, size=100)


def red_alert(rng):
    """A warship klaxon: three rising whoops through a loudspeaker."""
    parts = []
    for k in range(3):
        seconds = 0.55
        freq = line([(0, 300), (seconds, 760)], seconds, exp=True)
        tone = add(osc("saw", freq, seconds), mul(osc("square", [f * 1.01 for f in freq], seconds), 0.5))
        tone = drive(highpass(lowpass(tone, 3000), 250), 2.5)
        parts.append((mul(tone, adsr(seconds, 0.005, 0.02, 0.95, 0.04)), 1.0, k * 0.72))
    return room(mix(parts), 60, 0.6, -6, size=100)


def school_bell(rng):
    return room(fade(ringing(rng, 2.2, [1180], 24, ring_out=0.9), 0, 0.6), 45, 0.4, -8, size=100)


def doorbell(rng):
    """Ding-dong, on tubular bells."""
    p = fluid.Phrase().program(0, 14)
    p.note(0, 76, 110, 0.0, 0.9).note(0, 72, 105, 0.6, 1.4)
    return fade(tame(fluid.render(p, 2.8, gain=0.8), 15), 0, 0.6)


def phone_ring(rng):
    """An old telephone bell: two rings, each a fast clatter between two domes."""
    a = ringing(rng, 0.8, [1480, 1560], 20, ring_out=0.3)
    b = ringing(rng, 0.8, [1480, 1560], 20, ring_out=0.4)
    return room(mix([(fade(a, 0, 0.3), 1.0, 0.0), (fade(b, 0, 0.4), 1.0, 1.25)]), 25, 0.2, -12)


def church_bell(rng):
    """A tower bell: hum, prime, tierce, quint and nominal, tolling twice."""
    seconds = 2.2

    def toll(level):
        base = 196.0
        tones = [(base * 0.5, 0.6, 3.5), (base, 0.7, 2.6), (base * 1.19, 0.55, 1.8), (base * 1.5, 0.3, 1.4),
                (base * 2.0, 0.9, 1.6), (base * 2.51, 0.35, 0.8), (base * 2.66, 0.3, 0.7), (base * 3.01, 0.25, 0.5),
                (base * 4.08, 0.15, 0.35), (base * 2.004, 0.5, 1.7)]
        clang = mul(highpass(noise(0.05, rng), 1500), [math.exp(-i / (0.006 * SR)) for i in range(n_of(0.05))])
        return mul(mix([(partials(tones, seconds, rng), 1.0, 0.0), (clang, 0.3, 0.0)]), level)

    sig = mix([(toll(1.0), 1.0, 0.0), (toll(0.9), 1.0, 1.5)])
    return fade(room(sig, 70, 0.0, -5, size=100), 0, 0.6)


def bike_bell(rng):
    """Ring-ring: a thumb lever flicking a bright bell twice, each a quick pair of strikes."""
    parts = []
    for at in (0.0, 0.42):
        for k in range(3):
            parts.append((strike(rng, 2650, 0.7, bright=1.2), 1.0 - 0.15 * k, at + k * 0.045))
    return room(mix(parts), 25, 0.2, -12)


def service_bell(rng):
    """A desk bell: one crisp ding that rings on."""
    base = 1870.0
    tones = [(base, 1.0, 1.3), (base * 1.003, 0.6, 1.2), (base * 2.47, 0.35, 0.45), (base * 4.1, 0.2, 0.2),
            (base * 5.9, 0.1, 0.1)]
    sig = mul(partials(tones, 1.9, rng), 1.0)
    return fade(room(sig, 30, 0.0, -12), 0, 0.4)


SOUNDS = [
    ("Alarm Clock", "alarm_clock", 0x23F0, alarm_clock),
    ("Old Alarm", "old_alarm", 0x1F570, old_alarm),
    ("Siren", "siren", 0x1F6A8, siren),
    ("Red Alert", "red_alert", 0x26A0, red_alert),
    ("School Bell", "school_bell", 0x1F3EB, school_bell),
    ("Doorbell", "doorbell", 0x1F6AA, doorbell),
    ("Phone Ring", "phone_ring", 0x260E, phone_ring),
    ("Church Bell", "church_bell", 0x26EA, church_bell),
    ("Bike Bell", "bike_bell", 0x1F6B2, bike_bell),
    ("Service Bell", "service_bell", 0x1F6CE, service_bell),
]
