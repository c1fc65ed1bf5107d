"""The meme tab: short spoken catch-phrases of our own, each dressed with a sting."""

import math

from dsp import SR, add, biquad, concat, echo, fade, hit, line, lowpass, mix, mul, n_of, noise, osc, silence, tame
import soxio
import speech
from recipes import cartoon, horns, scifi, stings
from recipes.kit import explosion, room


def voice(text, variant="m3", speed=150, pitch=50, shift=0, level_db=11):
    """A spoken line, optionally pitched (cents) and levelled so it carries over the sting."""
    sig = speech.say(text, f"en-us+{variant}", speed, pitch)
    if shift:
        sig = soxio.fx(sig, ["pitch", str(shift)])
    return fade(tame(lowpass(sig, 8000), level_db), 0, 0.02)


def bruh(rng):
    words = voice("bruh", "m7", 110, 20, shift=-300)
    boom = explosion(rng, 0.7, 0.8)
    return room(mix([(boom, 0.8, 0.0), (words, 1.0, 0.03)]), 35, 0.4, -10)


def oof(rng):
    return room(mix([(cartoon.bonk(rng), 0.7, 0.0), (voice("oof!", "m3", 140, 35), 1.0, 0.12)]), 25, 0.3, -12)


def nailed_it(rng):
    words = voice("Nailed it!", "m1", 165, 60)
    horn = horns.blast(rng, [440, 523], 0.9, 0.15)
    return room(concat(words, silence(0.05), horn), 30, 0.4, -10)


def epic_fail(rng):
    words = voice("Epic fail.", "m3", 150, 40)
    return concat(words, silence(0.1), stings.sad_trombone(rng, hold=0.9))


def plot_twist(rng):
    words = voice("Plot twist!", "f2", 160, 55)
    return concat(words, silence(0.05), stings.dun_dun_dun(rng, hold=1.1))


def level_up(rng):
    words = voice("Level up!", "f4", 170, 75)
    return mix([(scifi.power_up(rng), 0.8, 0.0), (words, 1.0, 0.5)])


def mic_drop(rng):
    words = voice("Mic drop.", "m2", 140, 35)
    thud = explosion(rng, 0.5, 0.7)
    squeal_len = 1.0
    squeal = mul(osc("sine", [2900 * (1 + 0.004 * math.sin(2 * math.pi * 5 * i / SR)) for i in
                              range(n_of(squeal_len))], squeal_len), line([(0, 0.0), (0.3, 0.2), (squeal_len, 0.0)],
                                                                          squeal_len))
    return room(concat(words, silence(0.12), mix([(thud, 1.0, 0.0), (squeal, 1.0, 0.1)])), 40, 0.4, -8)


def big_brain_time(rng):
    riser_len = 0.7
    riser = mul(biquad(noise(riser_len, rng), "bandpass", line([(0, 300), (riser_len, 6000)], riser_len, exp=True),
                       3.0), line([(0, 0.3), (riser_len, 1.0)], riser_len))
    tone = mul(osc("saw", line([(0, 110), (riser_len, 880)], riser_len, exp=True), riser_len), 0.15)
    words = voice("Big brain time.", "m7", 135, 30, shift=-200)
    return room(concat(add(riser, lowpass(tone, 3000)), echo(words, 0.16, 0.35, 3, tail=0.4)), 40, 0.3, -10)


def record_scratch(rng):
    """A DJ scratch: a record dragged back and forth, so its buzz and hiss swoop with the hand."""
    seconds = 0.45
    n = n_of(seconds)
    speed = [abs(math.sin(2 * math.pi * (3.2 + 6 * i / SR) * i / SR)) for i in range(n)]
    buzz = osc("saw", [80 + 700 * v for v in speed], seconds)
    hiss = biquad(lowpass(noise(seconds, rng), 5000), "bandpass", [500 + 2500 * v for v in speed], 4.0)
    scratch = mul(add(mul(lowpass(buzz, 3000), 0.5), hiss), [0.3 + 0.7 * v for v in speed])
    return mul(scratch, hit(seconds, 0.3, 0.002))


def wait_what(rng):
    wait = voice("Wait...", "m3", 140, 45)
    what = voice("what?", "m3", 150, 70)
    return room(concat(record_scratch(rng), silence(0.08), wait, silence(0.2), what), 30, 0.3, -12)


def deal_with_it(rng):
    words = voice("Deal with it.", "m1", 140, 30)
    drop_len = 1.1
    wub_rate = line([(0, 8.0), (drop_len, 2.0)], drop_len)
    phase = 0.0
    wub = []
    for r in wub_rate:
        phase += r / SR
        wub.append(300 + 1500 * (0.5 + 0.5 * math.sin(2 * math.pi * phase)))
    bass = add(osc("saw", 55, drop_len), osc("saw", 55.4, drop_len, phase=0.3))
    bass = mul(biquad(bass, "lowpass", wub, 4.0), line([(0, 1.0), (drop_len, 0.0)], drop_len))
    return room(concat(words, silence(0.05), bass), 25, 0.3, -12)


def much_wow(rng):
    words = voice("Much wow.", "f2", 130, 65)
    sparkle = []
    for k, f in enumerate((2093, 2637, 3136, 4186, 3136, 4186)):
        sparkle.append((mul(osc("sine", f, 0.3), hit(0.3, 0.08, 0.002)), 0.25, 0.06 * k))
    return room(mix([(words, 1.0, 0.0), (mix(sparkle), 1.0, 0.55)]), 50, 0.5, -8)


def sheesh(rng):
    words = voice("sheeeesh", "m7", 95, 55)
    return room(soxio.fx(words, ["tempo", "0.8"]), 55, 0.5, -6, size=100)


SOUNDS = [
    ("Bruh", "bruh", 0x1F610, bruh),
    ("Oof", "oof", 0x1F616, oof),
    ("Nailed It", "nailed_it", 0x1F4AF, nailed_it),
    ("Epic Fail", "epic_fail", 0x1F926, epic_fail),
    ("Plot Twist", "plot_twist", 0x1F32A, plot_twist),
    ("Level Up", "level_up", 0x1F199, level_up),
    ("Mic Drop", "mic_drop", 0x1F3A4, mic_drop),
    ("Big Brain Time", "big_brain_time", 0x1F9E0, big_brain_time),
    ("Wait, What?", "wait_what", 0x1F928, wait_what),
    ("Deal With It", "deal_with_it", 0x1F60E, deal_with_it),
    ("Much Wow", "much_wow", 0x1F415, much_wow),
    ("Sheesh", "sheesh", 0x1F976, sheesh),
]
