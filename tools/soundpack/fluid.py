"""Renders short General MIDI phrases with FluidSynth and the FluidR3 GM soundfont.

A phrase is a list of timed events; it is written as a one-track standard MIDI
file with millisecond ticks, rendered offline to float WAV and read back.
"""

import os
import struct
import subprocess
import tempfile

import soxio

SOUNDFONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
DRUMS = 9  # the General MIDI percussion channel

# How many phrases this process has rendered, so the builder can credit the soundfont.
renders = 0


class Phrase:
    def __init__(self):
        self.events = []  # (seconds, order, bytes)

    def _add(self, t, data, order=1):
        self.events.append((t, order, bytes(data)))
        return self

    def program(self, ch, prog, t=0.0):
        return self._add(t, [0xC0 | ch, prog], order=0)

    def cc(self, ch, number, value, t=0.0):
        return self._add(t, [0xB0 | ch, number, value], order=0)

    def bend(self, ch, value, t):
        """Pitch bend, value -1..1 of the bend range."""
        v = max(0, min(16383, int(round(8192 + value * 8191))))
        return self._add(t, [0xE0 | ch, v & 0x7F, v >> 7], order=0)

    def bend_range(self, ch, semitones, t=0.0):
        for number, value in ((101, 0), (100, 0), (6, semitones), (38, 0), (101, 127), (100, 127)):
            self.cc(ch, number, value, t)
        return self

    def note(self, ch, key, velocity, start, length):
        self._add(start, [0x90 | ch, key, velocity], order=2)
        return self._add(start + length, [0x80 | ch, key, 0], order=1)

    def drum(self, key, velocity, start, length=0.3):
        return self.note(DRUMS, key, velocity, start, length)

    def smf(self, end):
        track = bytearray()
        track += b"\x00\xff\x51\x03" + (1000000).to_bytes(3, "big")  # 60 bpm: 1 tick = 1 ms
        now = 0
        for t, _, data in sorted(self.events, key=lambda e: (e[0], e[1])):
            tick = int(round(t * 1000))
            track += _varlen(tick - now) + data
            now = tick
        # A controller nobody listens to holds the file open until `end`, so
        # release tails and reverb are rendered rather than cut.
        track += _varlen(max(0, int(end * 1000) - now)) + bytes([0xB0, 110, 0])
        track += b"\x00\xff\x2f\x00"
        header = b"MThd" + struct.pack(">IHHH", 6, 0, 1, 1000)
        return header + b"MTrk" + struct.pack(">I", len(track)) + bytes(track)


def _varlen(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(out))


def render(phrase, seconds, reverb=True, gain=0.6):
    """Renders the phrase for `seconds` and returns it as a mono signal."""
    global renders
    renders += 1
    with tempfile.TemporaryDirectory() as tmp:
        mid = os.path.join(tmp, "phrase.mid")
        wav = os.path.join(tmp, "phrase.wav")
        with open(mid, "wb") as f:
            f.write(phrase.smf(seconds))
        cmd = ["fluidsynth", "-n", "-i", "-q", "-r", "44100", "-g", str(gain),
               "-R", "1" if reverb else "0", "-C", "0",
               "-o", "audio.file.format=float", "-T", "wav", "-F", wav, SOUNDFONT, mid]
        proc = subprocess.run(cmd, capture_output=True, text=True)
        if proc.returncode != 0 or not os.path.exists(wav):
            raise RuntimeError(f"fluidsynth failed: {proc.stderr.strip()}")
        return soxio.load(wav, ["trim", "0", str(seconds)])
