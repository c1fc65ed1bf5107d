"""Treatments the recipes share."""

from dsp import add, bandpass, hit, line, lowpass, mix, mul, n_of, noise, osc, pad, seconds_of
import soxio


def room(sig, reverberance=50, tail=0.6, wet_db=-4, damping=50, size=80, predelay=0):
    """Puts the sound in a room: sox's reverb, wet only, mixed wet_db under the dry sound.

    The signal is padded with `tail` seconds of silence first so the reverb can ring out.
    """
    dry = pad(sig, seconds_of(sig) + tail)
    wet = soxio.fx(dry, ["reverb", "-w", str(reverberance), str(damping), str(size), "100", str(predelay), "0"])
    g = 10 ** (wet_db / 20)
    return [d + g * w for d, w in zip(dry, wet)]


def explosion(rng, seconds=0.9, level=1.0):
    """A cartoon boom: a falling sine thump under a burst of dark rumbling noise."""
    thump = mul(osc("sine", line([(0, 110), (seconds, 38)], seconds, exp=True), seconds), hit(seconds, 0.3, 0.002))
    rumble = mul(lowpass(noise(seconds, rng, "brown"), 1400), hit(seconds, 0.22, 0.004))
    crack = mul(lowpass(noise(0.08, rng), 6000), hit(0.08, 0.015, 0.0005))
    return mul(mix([(thump, 0.8, 0.0), (rumble, 1.0, 0.0), (crack, 0.4, 0.0)]), level)


def static(rng, seconds=0.18):
    """A burst of radio static, as a transmission opens."""
    hiss = bandpass(noise(seconds, rng), 2500, 0.8)
    crackle = [rng.uniform(-1, 1) if rng.random() < 0.03 else 0.0 for _ in range(n_of(seconds))]
    return mul(add(mul(hiss, 0.5), crackle), line([(0, 0.8), (seconds * 0.7, 0.6), (seconds, 0.0)], seconds))
