"""EBU R128 loudness of a clip, measured by libebur128 (the library the app's own meter,
engine/audio/loudness_meter.cpp, uses), so the pack is levelled with the numbers the app
reads for sounds users add.

Measured the same way as the app: mono as dual mono (the mixer plays a mono clip at full
level on both speakers), and a clip shorter than one 400 ms gating block over its own length.
"""

import array
import ctypes
import ctypes.util
import math
import subprocess

TARGET_LUFS = -16.0
MAX_TRUE_PEAK_DBTP = -1.0

_MODE_I = (1 << 2) | (1 << 0)
_MODE_TRUE_PEAK = (1 << 5) | (1 << 4) | (1 << 0)
_DUAL_MONO = 6
_GATING_BLOCK_MS = 400

_lib = None


def _library():
    global _lib
    if _lib is None:
        name = ctypes.util.find_library("ebur128") or "libebur128.so.1"
        lib = ctypes.CDLL(name)
        lib.ebur128_init.restype = ctypes.c_void_p
        lib.ebur128_init.argtypes = [ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        lib.ebur128_destroy.argtypes = [ctypes.POINTER(ctypes.c_void_p)]
        lib.ebur128_set_channel.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int]
        lib.ebur128_add_frames_float.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_float), ctypes.c_size_t]
        lib.ebur128_loudness_global.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_double)]
        lib.ebur128_loudness_window.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_double)]
        lib.ebur128_true_peak.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.POINTER(ctypes.c_double)]
        _lib = lib
    return _lib


def measure_samples(interleaved, channels, rate):
    """Returns (integrated LUFS, true peak dBTP) of interleaved floats; -inf for silence."""
    lib = _library()
    state = ctypes.c_void_p(lib.ebur128_init(channels, rate, _MODE_I | _MODE_TRUE_PEAK))
    if not state:
        raise RuntimeError(f"libebur128 cannot measure {channels} channels at {rate} Hz")
    try:
        if channels == 1:
            lib.ebur128_set_channel(state, 0, _DUAL_MONO)
        samples = array.array("f", interleaved)
        frames = len(samples) // channels
        if frames:
            buf = (ctypes.c_float * len(samples)).from_buffer(samples)
            lib.ebur128_add_frames_float(state, buf, frames)
        out = ctypes.c_double()
        peak = 0.0
        for c in range(channels):
            lib.ebur128_true_peak(state, c, ctypes.byref(out))
            peak = max(peak, out.value)
        if frames == 0:
            lufs = -math.inf
        elif frames >= rate * _GATING_BLOCK_MS // 1000:
            lib.ebur128_loudness_global(state, ctypes.byref(out))
            lufs = out.value
        else:
            lib.ebur128_loudness_window(state, max(1, frames * 1000 // rate), ctypes.byref(out))
            lufs = out.value
        return lufs, (20 * math.log10(peak) if peak > 0 else -math.inf)
    finally:
        lib.ebur128_destroy(ctypes.byref(state))


def _soxi(path, flag):
    info = subprocess.run(["soxi", flag, str(path)], capture_output=True, text=True)
    if info.returncode != 0:
        raise RuntimeError(f"soxi {path} failed: {info.stderr.strip()}")
    return int(info.stdout.strip())


def measure_file(path):
    """Decodes a clip with sox to float at its own rate and channels and measures it."""
    channels, rate = (_soxi(path, flag) for flag in ("-c", "-r"))
    proc = subprocess.run(["sox", "-V1", str(path), "-t", "f32", "-"], capture_output=True)
    if proc.returncode != 0:
        raise RuntimeError(f"sox {path} failed: {proc.stderr.decode(errors='replace').strip()}")
    samples = array.array("f")
    samples.frombytes(proc.stdout[: len(proc.stdout) - len(proc.stdout) % 4])
    return measure_samples(samples, channels, rate)


def gain_to_target_db(lufs, true_peak, target=TARGET_LUFS, ceiling=MAX_TRUE_PEAK_DBTP):
    """The gain that reaches the target loudness without the true peak passing the ceiling."""
    if not (math.isfinite(lufs) and math.isfinite(true_peak)):
        return 0.0
    return min(target - lufs, ceiling - true_peak)
