"""Air horns, car and ship horns, clown and party horns."""

import math

from dsp import (add, adsr, bandpass, concat, drive, formants, highpass, line, lowpass, mix, mul, n_of, noise,
                 osc, peak, silence, smooth_random)
from recipes.kit import room


def horn_voice(rng, freqs, seconds, bright=4500.0, grit=2.5, scoop=0.025, wobble=0.004):
    """A stack of slightly detuned saws per pitch, scooping up into the note like a real reed."""
    voices = []
    for f in freqs:
        for detune in (-0.004, 0.0, 0.005):
            base = f * (1 + detune)
            rate = rng.uniform(4.5, 6.5)

            def pitch(t, base=base, rate=rate):
                return base * (1 - 0.07 * math.exp(-t / scoop)) * (1 + wobble * math.sin(2 * math.pi * rate * t))

            voices.append(osc("saw", pitch, seconds, phase=rng.random()))
    tone = mul(add(*voices), 1.0 / len(voices))
    tone = drive(tone, grit)
    tone = peak(tone, 1800, 5, 0.9)
    tone = highpass(lowpass(tone, bright), 180)
    return tone


def blast(rng, freqs, seconds, release=0.06, **kw):
    return mul(horn_voice(rng, freqs, seconds, **kw), adsr(seconds, 0.003, 0.08, 0.85, release))


def air_horn(rng):
    """The stadium "ba-ba-baaa": two stabs and a long blast."""
    notes = [440, 523]
    return mix([(blast(rng, notes, 0.17, 0.03), 0.9, 0.0), (blast(rng, notes, 0.17, 0.03), 0.9, 0.23),
                (blast(rng, notes, 1.25, 0.2), 1.0, 0.46)])


def triple_blast(rng):
    notes = [466, 587]
    parts = [(blast(rng, notes, 0.52, 0.08), 1.0, i * 0.64) for i in range(3)]
    return room(mix(parts), 25, 0.4, -4, size=60)


def stadium_horn(rng):
    """One long buzzing trumpet-horn, bouncing round a big stadium."""
    seconds = 1.9
    wander = smooth_random(seconds, rng, rate=4)
    freq = [233 * (1 + 0.006 * w) for w in wander]
    tone = drive(osc("pulse", freq, seconds, duty=0.22), 1.8)
    tone = formants(tone, [(0, "a"), (seconds, "ae")], scale=1.1, q=5, gains=(1.0, 0.8, 0.5))
    tone = add(tone, mul(lowpass(osc("saw", freq, seconds), 1200), 0.5))
    tone = mul(tone, adsr(seconds, 0.004, 0.1, 0.9, 0.25))
    return room(tone, 70, 1.0, -2, damping=40, size=100, predelay=20)


def truck_horn(rng):
    notes = [185, 233]
    a = blast(rng, notes, 0.55, 0.06, bright=3000, grit=1.6, scoop=0.04)
    b = blast(rng, notes, 1.1, 0.25, bright=3000, grit=1.6, scoop=0.04)
    return room(concat(a, silence(0.12), b), 20, 0.3, -6, size=50)


def ship_horn(rng):
    """A deep foghorn that swells and echoes across the water."""
    seconds = 2.3
    freq = line([(0, 66), (0.15, 70), (seconds, 69)], seconds)
    tone = add(osc("saw", freq, seconds), mul(osc("saw", [f * 2.005 for f in freq], seconds), 0.5))
    tone = lowpass(drive(tone, 1.4), 900, 1.2)
    tone = peak(tone, 220, 6, 1.0)
    swell = line([(0, 0.45), (0.25, 1.0), (seconds - 0.4, 0.95), (seconds, 0.0)], seconds)
    return room(mul(tone, swell), 80, 1.2, -3, damping=60, size=100, predelay=30)


def honk(rng, seconds, f0, squeeze=1.25):
    """One squeeze of a rubber-bulb horn: a nasal reed that bends up, then sags."""
    freq = line([(0, f0 * 0.8), (0.03, f0 * squeeze), (seconds * 0.7, f0 * squeeze * 0.97), (seconds, f0 * 0.85)],
                seconds)
    reed = osc("pulse", freq, seconds, duty=0.18)
    tone = formants(reed, [(0, "ae"), (seconds, "a")], scale=1.35, q=6, gains=(1.0, 0.9, 0.4))
    tone = drive(add(tone, mul(reed, 0.15)), 1.5)
    return mul(tone, adsr(seconds, 0.004, 0.04, 0.9, 0.05))


def clown_horn(rng):
    return mix([(honk(rng, 0.2, 330), 1.0, 0.0), (honk(rng, 0.32, 330), 1.0, 0.3)])


def car_honk(rng):
    """A two-tone car horn: beep, beeeep."""

    def beep(seconds):
        tone = add(osc("square", 415, seconds), osc("square", 523, seconds, phase=0.3))
        tone = bandpass(tone, 1400, 0.7)
        tone = add(tone, mul(lowpass(osc("saw", 415, seconds), 2500), 0.4))
        return mul(drive(tone, 2.0), adsr(seconds, 0.003, 0.02, 0.9, 0.03))

    return mix([(beep(0.16), 1.0, 0.0), (beep(0.5), 1.0, 0.24)])


def party_horn(rng):
    """A paper blowout: a fluttery reed that unrolls with a rising squeal."""
    seconds = 1.0
    wander = smooth_random(seconds, rng, rate=18)
    base = line([(0, 470), (0.1, 560), (0.75, 600), (seconds, 520)], seconds)
    freq = [b * (1 + 0.02 * w) for b, w in zip(base, wander)]
    reed = osc("pulse", freq, seconds, duty=0.3)
    tone = formants(reed, [(0, "a"), (0.5, "ae"), (seconds, "e")], scale=1.5, q=5, gains=(1.0, 0.8, 0.5))
    flutter = [0.8 + 0.2 * math.sin(2 * math.pi * 23 * i / 44100) for i in range(n_of(seconds))]
    tone = add(mul(tone, flutter), mul(highpass(noise(seconds, rng), 3000), 0.05))
    return mul(lowpass(drive(tone, 1.8), 7000), adsr(seconds, 0.004, 0.05, 0.9, 0.12))


SOUNDS = [
    ("Air Horn", "air_horn", 0x1F4EF, air_horn),
    ("Triple Blast", "triple_blast", 0x1F4E2, triple_blast),
    ("Stadium Horn", "stadium_horn", 0x1F3DF, stadium_horn),
    ("Truck Horn", "truck_horn", 0x1F69A, truck_horn),
    ("Ship Horn", "ship_horn", 0x1F6A2, ship_horn),
    ("Clown Horn", "clown_horn", 0x1F921, clown_horn),
    ("Car Honk", "car_honk", 0x1F697, car_honk),
    ("Party Horn", "party_horn", 0x1F973, party_horn),
]
