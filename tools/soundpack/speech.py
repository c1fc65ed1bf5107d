"""Spoken lines from espeak-ng, read back as signals at the pack's sample rate."""

import os
import subprocess
import tempfile

import soxio

# How many lines this process has spoken, so the builder can credit espeak-ng.
lines = 0


def say(text, voice="en-us", speed=160, pitch=50, amplitude=150, gap=0):
    """Speaks `text` and returns a mono signal. pitch is espeak's 0..99 scale."""
    global lines
    lines += 1
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "line.wav")
        cmd = ["espeak-ng", "-v", voice, "-s", str(speed), "-p", str(pitch), "-a", str(amplitude),
               "-g", str(gap), "-w", wav, text]
        proc = subprocess.run(cmd, capture_output=True, text=True)
        if proc.returncode != 0 or not os.path.exists(wav):
            raise RuntimeError(f"espeak-ng failed for {text!r}: {proc.stderr.strip()}")
        # espeak pads its lines with silence; drop it at both ends so the word lands on
        # the tap, and fade the cut end so it does not click.
        return soxio.load(wav, ["silence", "1", "1s", "-45d", "reverse", "silence", "1", "1s", "-55d", "fade", "q",
                                "0.02", "reverse"])
