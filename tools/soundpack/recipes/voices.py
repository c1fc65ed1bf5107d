"""Robot voices: espeak-ng lines, ring-modulated and given a metal throat."""

import math

from dsp import SR, add, adsr, comb, concat, crush, highpass, line, lowpass, mix, mul, n_of, osc, ring, silence, tame
import speech
from recipes.kit import explosion, room, static


def robotise(sig, carrier=60.0, metal=0.006, grit=2):
    """Half dry speech for the words, half ring-modulated for the machine, through a short comb."""
    wet = ring(sig, carrier)
    voice = add(mul(sig, 0.65), mul(wet, 0.7))
    voice = comb(voice, metal, 0.45)
    voice = crush(voice, grit)
    # Speech peaks far above its body; levelling it keeps the words as loud as the beeps.
    return tame(highpass(lowpass(voice, 7000), 120), 11)


def blip(freq, seconds=0.06):
    tone = add(osc("sine", freq, seconds), mul(osc("square", freq, seconds), 0.1))
    return mul(tone, adsr(seconds, 0.002, 0.01, 0.9, 0.01))


def chirps(*freqs, step=0.07):
    return mix([(blip(f), 1.0, k * step) for k, f in enumerate(freqs)])


def line_of(text, voice="en-us+robosoft", speed=150, pitch=40, **robot):
    return robotise(speech.say(text, voice, speed, pitch), **robot)


def hello_human(rng):
    return room(concat(chirps(880, 1320), silence(0.05), line_of("Hello, human.", pitch=45)), 25, 0.25, -12)


def beep_boop(rng):
    beep = line_of("beep", pitch=85, speed=130)
    boop = line_of("boop", pitch=15, speed=130)
    return room(concat(blip(1760, 0.05), beep, silence(0.08), boop, silence(0.05), blip(440, 0.08)), 25, 0.25, -12)


def does_not_compute(rng):
    error = mul(lowpass(osc("square", line([(0, 220), (0.5, 110)], 0.5), 0.5), 2500), adsr(0.5, 0.005, 0.05, 0.8,
                                                                                            0.1))
    return room(concat(line_of("Does not compute.", speed=140), silence(0.05), mul(error, 0.5)), 25, 0.25, -12)


def error_error(rng):
    alarm = mix([(blip(1400, 0.1), 1.0, 0.0), (blip(1000, 0.1), 1.0, 0.14)])
    return room(concat(alarm, silence(0.05), line_of("Error. Error.", speed=170, pitch=55, carrier=90)), 25, 0.25,
                -12)


def self_destruct(rng):
    words = line_of("Self destruct in three, two, one.", speed=185, pitch=35)
    return room(concat(words, silence(0.1), explosion(rng, 0.9)), 30, 0.3, -10)


def affirmative(rng):
    return room(concat(line_of("Affirmative.", speed=150, pitch=50), silence(0.04), chirps(1046, 1568, step=0.06)),
                25, 0.25, -12)


def access_denied(rng):
    buzz_len = 0.35
    buzz = mul(lowpass(osc("saw", 150, buzz_len), 1800), adsr(buzz_len, 0.003, 0.02, 0.9, 0.04))
    return room(concat(buzz, silence(0.08), line_of("Access denied.", speed=150, pitch=30, carrier=45)), 25, 0.25,
                -12)


def we_come_in_peace(rng):
    words = line_of("We come in peace.", voice="en-us+robosoft3", speed=135, pitch=30, carrier=35, metal=0.009)
    n = n_of(len(words) / SR)
    warble = [1 + 0.25 * math.sin(2 * math.pi * 5 * i / SR) for i in range(n)]
    return room(concat(static(rng), mul(words, warble)), 55, 0.5, -6, size=100)


def battery_low(rng):
    falling = mix([(blip(f, 0.09), 1.0, k * 0.12) for k, f in enumerate((1320, 990, 660))])
    return room(concat(line_of("Warning. Battery low.", speed=140, pitch=35), silence(0.06), falling), 25, 0.25,
                -12)


SOUNDS = [
    ("Hello Human", "hello_human", 0x1F44B, hello_human),
    ("Beep Boop", "beep_boop", 0x1F916, beep_boop),
    ("Does Not Compute", "does_not_compute", 0x1F92F, does_not_compute),
    ("Error Error", "error_error", 0x274C, error_error),
    ("Self Destruct", "self_destruct", 0x1F4A3, self_destruct),
    ("Affirmative", "affirmative", 0x1F44D, affirmative),
    ("Access Denied", "access_denied", 0x1F6AB, access_denied),
    ("We Come In Peace", "we_come_in_peace", 0x1F54A, we_come_in_peace),
    ("Battery Low", "battery_low", 0x1FAAB, battery_low),
]
