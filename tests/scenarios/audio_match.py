"""Checks on recorded audio for the scenarios, without third-party modules.

  audio_match.py tone OUT.wav SECONDS HZ          write a 16-bit 48 kHz mono sine at half scale
  audio_match.py find REF.wav REC.raw [FROM]      find REF's sound in REC (float32 mono 48 kHz, as
                                                  parec --format=float32le --channels=1 writes it)
                                                  after FROM seconds; print "correlation LAG_S"
  audio_match.py level REC FROM TO                peak of REC (raw, or a WAV) between two times
                                                  (a negative FROM: the last -FROM seconds)
  audio_match.py tonality REC.raw FROM TO HZ      share of the power between FROM and TO at HZ
                                                  (silence left out)

REF may be a WAV the app wrote (--audio-out: float32 stereo 48 kHz); channels are averaged.
"""
import array
import math
import struct
import sys

RATE = 48000


def read_wav(path):
    data = open(path, "rb").read()
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        raise SystemExit(f"{path}: not a WAV file")
    pos, fmt, channels, bits = 12, None, 1, 16
    while pos + 8 <= len(data):
        cid, size = data[pos:pos + 4], struct.unpack("<I", data[pos + 4:pos + 8])[0]
        body = data[pos + 8:pos + 8 + size]
        if cid == b"fmt ":
            fmt, channels, rate, _, _, bits = struct.unpack("<HHIIHH", body[:16])
            if rate != RATE:
                raise SystemExit(f"{path}: {rate} Hz, expected {RATE}")
        elif cid == b"data":
            if fmt == 3 and bits == 32:
                samples = array.array("f", body[: len(body) // 4 * 4])
            elif fmt == 1 and bits == 16:
                samples = array.array("f", (v / 32768 for v in array.array("h", body[: len(body) // 2 * 2])))
            else:
                raise SystemExit(f"{path}: unsupported WAV format {fmt}/{bits}")
            if channels == 1:
                return samples
            return array.array("f", (sum(samples[i:i + channels]) / channels for i in range(0, len(samples), channels)))
        pos += 8 + size + (size & 1)
    raise SystemExit(f"{path}: no data chunk")


def read(path):
    if path.endswith(".wav"):
        return read_wav(path)
    raw = open(path, "rb").read()
    return array.array("f", raw[: len(raw) // 4 * 4])


def decimate(samples, factor):
    return [sum(samples[i:i + factor]) / factor for i in range(0, len(samples) - factor + 1, factor)]


def envelope(samples, block):
    return [math.sqrt(sum(x * x for x in samples[i:i + block]) / block) for i in range(0, len(samples) - block + 1, block)]


def ncc(a, b):
    n = min(len(a), len(b))
    ma, mb = sum(a[:n]) / n, sum(b[:n]) / n
    num = sum((a[i] - ma) * (b[i] - mb) for i in range(n))
    den = math.sqrt(sum((a[i] - ma) ** 2 for i in range(n)) * sum((b[i] - mb) ** 2 for i in range(n)))
    return num / den if den > 0 else 0.0


def find(ref_path, rec_path, after=0.0):
    ref, rec = read(ref_path), read(rec_path)
    onset = next((i for i, x in enumerate(ref) if abs(x) > 0.01), None)
    if onset is None:
        raise SystemExit(f"{ref_path}: silent")
    clip = ref[onset:onset + RATE // 2]  # the first half second of the sound
    rec = rec[int(after * RATE):]
    # Coarse: loudness envelopes in 5 ms blocks find where the sound starts.
    block = RATE // 200
    ce, re_ = envelope(clip, block), envelope(rec, block)
    best, lag = -1.0, 0
    for k in range(0, max(1, len(re_) - len(ce))):
        c = ncc(ce, re_[k:k + len(ce)])
        if c > best:
            best, lag = c, k
    # Fine: the waveforms themselves at 8 kHz within 10 ms of the coarse start.
    factor = 6
    cd, rd = decimate(clip, factor), decimate(rec, factor)
    start = lag * block // factor
    fine = max((ncc(cd, rd[k:k + len(cd)]), k) for k in range(max(0, start - 80), start + 80) if k + len(cd) <= len(rd))
    print(f"{fine[0]:.3f} {after + fine[1] * factor / RATE:.3f}")


def level(path, t0, t1):
    s = read(path)
    if t0 < 0:  # the last -FROM seconds
        t0, t1 = len(s) / RATE + t0, len(s) / RATE
    s = s[int(t0 * RATE):int(t1 * RATE)]
    print(f"{max((abs(x) for x in s), default=0.0):.4f}")


def tonality(path, t0, t1, hz):
    # Per 100 ms block, the share of the block's power at HZ, averaged with the blocks' powers as
    # weights, so silence around a tone does not dilute it.
    s = read(path)[int(t0 * RATE):int(t1 * RATE)]
    block = RATE // 10
    weighted = total = 0.0
    for b in range(0, len(s) - block + 1, block):
        part = s[b:b + block]
        power = sum(x * x for x in part)
        if power == 0:
            continue
        re_ = sum(x * math.cos(2 * math.pi * hz * i / RATE) for i, x in enumerate(part))
        im = sum(x * math.sin(2 * math.pi * hz * i / RATE) for i, x in enumerate(part))
        # A sine of amplitude A over N samples: |X|^2 = (A N / 2)^2 and power = A^2 N / 2.
        weighted += 2 * (re_ * re_ + im * im) / block
        total += power
    print(f"{weighted / total if total > 0 else 0.0:.3f}")


def tone(out, seconds, hz):
    import wave
    n = int(seconds * RATE)
    frames = array.array("h", (int(16383 * math.sin(2 * math.pi * hz * i / RATE)) for i in range(n)))
    with wave.open(out, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames.tobytes())


if __name__ == "__main__":
    cmd, args = sys.argv[1], sys.argv[2:]
    if cmd == "tone":
        tone(args[0], float(args[1]), float(args[2]))
    elif cmd == "find":
        find(args[0], args[1], float(args[2]) if len(args) > 2 else 0.0)
    elif cmd == "level":
        level(args[0], float(args[1]), float(args[2]))
    elif cmd == "tonality":
        tonality(args[0], float(args[1]), float(args[2]), float(args[3]))
    else:
        raise SystemExit(__doc__)
