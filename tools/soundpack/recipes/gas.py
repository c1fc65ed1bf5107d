"""Farts and burps, kept cartoonish: buzzing valves and croaky voices, nothing wet."""

from dsp import (add, adsr, drive, formants, highpass, hit, line, lowpass, mix, mul, n_of, noise, osc, peak,
                 smooth_random, voice_source)
from recipes.kit import room


def toot(rng, seconds, f0_points, bright=900.0, rough=0.3, duty=0.25, flutter=28.0, body=280.0):
    """A soft rubbery valve buzzing: a pulse train whose pitch and pressure wander."""
    n = n_of(seconds)
    base = line(f0_points, seconds, exp=True)
    wander = smooth_random(seconds, rng, rate=22)
    freq = [b * (1 + 0.07 * w) for b, w in zip(base, wander)]
    buzz = osc("pulse", freq, seconds, duty=duty)
    shake = smooth_random(seconds, rng, rate=flutter)
    buzz = [v * (1 - rough * (0.5 + 0.5 * s)) for v, s in zip(buzz, shake)]
    buzz = lowpass(buzz, bright, 1.1)
    buzz = peak(buzz, body, 7, 1.4)
    buzz = highpass(buzz, 45)
    return drive(buzz, 1.6)[:n]


def short_toot(rng):
    seconds = 0.45
    return room(mul(toot(rng, seconds, [(0, 120), (seconds, 92)]), adsr(seconds, 0.004, 0.05, 0.85, 0.09)), 15,
                0.15, -14)


def squeaker(rng):
    seconds = 1.0
    sig = toot(rng, seconds, [(0, 220), (0.5, 330), (0.8, 300), (seconds, 250)], bright=2600, rough=0.15,
               duty=0.15, body=700)
    return room(mul(sig, adsr(seconds, 0.004, 0.06, 0.85, 0.12)), 15, 0.15, -14)


def long_rumble(rng):
    seconds = 2.3
    sig = toot(rng, seconds, [(0, 70), (0.8, 58), (1.6, 64), (2.0, 52), (seconds, 90)], bright=650, rough=0.5,
               body=200)
    env = line([(0, 0.7), (0.02, 1.0), (1.9, 0.8), (2.1, 0.5), (2.2, 0.9), (seconds, 0.0)], seconds)
    return room(mul(sig, env), 15, 0.2, -14)


def trumpet_toot(rng):
    """Toot, toot, toooot: three pressed notes like a tiny brass band."""
    notes = [(0.0, 0.2, 150), (0.27, 0.2, 170), (0.54, 0.65, 128)]
    parts = []
    for at, seconds, f0 in notes:
        sig = toot(rng, seconds, [(0, f0 * 0.9), (0.04, f0), (seconds, f0 * 0.93)], bright=1500, rough=0.2,
                   body=400)
        parts.append((mul(sig, adsr(seconds, 0.004, 0.04, 0.85, 0.06)), 1.0, at))
    return room(mix(parts), 15, 0.15, -14)


def whoopee_cushion(rng):
    """A rubber cushion deflating: a fluttering reed that sinks in pitch."""
    seconds = 1.3
    sig = toot(rng, seconds, [(0, 165), (0.3, 150), (1.0, 105), (seconds, 85)], bright=1400, rough=0.65,
               duty=0.3, flutter=40, body=350)
    rubber = formants(sig, [(0, "a"), (seconds, "o")], scale=0.9, q=4, gains=(1.0, 0.6, 0.2))
    sig = add(mul(sig, 0.6), rubber)
    return room(mul(sig, line([(0, 0.8), (0.03, 1.0), (1.0, 0.85), (seconds, 0.0)], seconds)), 15, 0.15, -14)


def burp(rng, seconds, f0_points, vowels, jitter=0.09, level_points=None):
    """A croaky, creaky voice on an open vowel."""
    src = voice_source(line(f0_points, seconds, exp=True), seconds, rng, jitter, 0.12, 1600)
    creak = smooth_random(seconds, rng, rate=45)
    src = [v * (0.6 + 0.4 * c) for v, c in zip(src, creak)]
    voice = drive(formants(src, vowels, scale=0.85, q=5), 2.2)
    env = line(level_points, seconds) if level_points else adsr(seconds, 0.006, 0.08, 0.85, 0.15)
    return mul(lowpass(voice, 3500), env)


def big_burp(rng):
    seconds = 1.25
    sig = burp(rng, seconds, [(0, 96), (0.25, 82), (0.9, 70), (seconds, 64)],
               [(0, "o"), (0.15, "a"), (0.8, "a"), (seconds, "uh")],
               level_points=[(0, 0.6), (0.04, 1.0), (0.9, 0.8), (seconds, 0.0)])
    return room(sig, 25, 0.25, -10)


def tiny_burp(rng):
    seconds = 0.36
    return room(burp(rng, seconds, [(0, 150), (seconds, 120)], [(0, "u"), (0.1, "a"), (seconds, "uh")], 0.06), 20,
                0.15, -12)


def hic(rng, f0):
    seconds = 0.12
    voice = voice_source(line([(0, f0), (seconds, f0 * 0.72)], seconds, exp=True), seconds, rng, 0.02, 0.2, 4000)
    voice = formants(voice, [(0, "i"), (seconds, "e")], scale=1.15, q=6)
    catch = mul(highpass(noise(0.02, rng), 2000), hit(0.02, 0.004, 0.0003))
    return mix([(mul(voice, hit(seconds, 0.04, 0.002)), 1.0, 0.0), (catch, 0.3, 0.0)])


def hiccup(rng):
    return room(mix([(hic(rng, 360), 1.0, 0.0), (hic(rng, 380), 0.9, 0.55)]), 25, 0.2, -12)


SOUNDS = [
    ("Short Toot", "short_toot", 0x1F4A8, short_toot),
    ("Squeaker", "squeaker", 0x1F42D, squeaker),
    ("Long Rumble", "long_rumble", 0x1F30B, long_rumble),
    ("Trumpet Toot", "trumpet_toot", 0x1F3BA, trumpet_toot),
    ("Whoopee Cushion", "whoopee_cushion", 0x1F633, whoopee_cushion),
    ("Big Burp", "big_burp", 0x1F964, big_burp),
    ("Tiny Burp", "tiny_burp", 0x1FAE7, tiny_burp),
    ("Hiccup", "hiccup", 0x1F92D, hiccup),
]
