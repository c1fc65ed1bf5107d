"""Interface sounds."""

from dsp import add, highpass, hit, mix, mul, noise, osc, partials


def click(rng):
    """A soft, woody tick about 40 ms long: two quick partials and a breath of noise."""
    seconds = 0.045
    body = partials([(1900, 1.0, 0.007), (3100, 0.45, 0.005), (950, 0.35, 0.01)], seconds, rng)
    tick = mul(highpass(noise(0.004, rng), 3000), hit(0.004, 0.0008, 0.0002))
    knock = mul(osc("sine", 420, seconds), hit(seconds, 0.009, 0.0005))
    return mix([(body, 0.8, 0.0), (tick, 0.35, 0.0), (add(knock), 0.4, 0.0)])
