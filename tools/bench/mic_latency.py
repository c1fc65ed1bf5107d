#!/usr/bin/env python3
"""End-to-end latency into the virtual microphone, beside paplay into the same sinks.

    python3 tools/bench/mic_latency.py BUILD/honkaroo [TRIALS]

Starts its own PulseAudio (private socket, null sink "speakers") and Xvfb, runs the app in a
window with --virtual-mic and ctrl+1 bound to the air horn, and records "Honkaroo Microphone"
and the speakers' monitor with parec. Each trial presses ctrl+1 with xdotool (while an
xmessage window has the focus) and takes the time from just before the press to the moment the
recorder receives the sound's first sample (|x| > 0.02). The baselines play the same file with
paplay: into "Honkaroo sounds" (the sink the app's mixer plays to, so the sound takes the same
loopbacks into the microphone) and into the microphone's mix sink (no loopback). The spawn of
xdotool and of paplay is inside each figure, as it is for a user's press or a program's play.
Then the app runs again without the microphone for the press to the speakers beside paplay to
the speakers. Prints one "name: median, p90" line per figure.
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time
from array import array

APP = os.path.abspath(sys.argv[1])
TRIALS = int(sys.argv[2]) if len(sys.argv) > 2 else 10
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CLIP = os.path.join(ROOT, "assets", "Sounds", "AirHorns", "air_horn.ogg")
RATE = 48000
THRESHOLD = 0.02


class Recorder:
    """parec of one source, keeping when each chunk arrived."""

    def __init__(self, source, env):
        self.proc = subprocess.Popen(["parec", "-d", source, "--format=float32le", "--rate=48000", "--channels=1",
                                      "--raw", "--latency-msec=5"], stdout=subprocess.PIPE, env=env)
        self.samples = array("f")
        self.arrivals = []  # (monotonic time, sample count after the chunk)
        self.lock = threading.Lock()
        threading.Thread(target=self.read, daemon=True).start()

    def read(self):
        pending = b""
        while True:
            chunk = os.read(self.proc.stdout.fileno(), 4096)
            if not chunk:
                return
            now = time.monotonic()
            pending += chunk
            whole = len(pending) // 4 * 4
            with self.lock:
                self.samples.frombytes(pending[:whole])
                self.arrivals.append((now, len(self.samples)))
            pending = pending[whole:]

    def count(self):
        with self.lock:
            return len(self.samples)

    def onset_after(self, start_index, pressed, timeout=3.0):
        """Seconds from `pressed` to the arrival of the first loud sample after start_index."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            with self.lock:
                for i in range(start_index, len(self.samples)):
                    if abs(self.samples[i]) > THRESHOLD:
                        arrived = next(t for t, n in self.arrivals if n > i)
                        return arrived - pressed
            time.sleep(0.005)
        return None

    def stop(self):
        self.proc.terminate()
        self.proc.wait()


def wait_for(what, check, seconds=30):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if check():
            return
        time.sleep(0.05)
    raise SystemExit(f"mic_latency: {what} within {seconds}s")


def report(figures):
    """Prints each path's median and 90th percentile in ms; a trial heard nothing is None."""
    for name, values in figures.items():
        got = sorted(v * 1000 for v in values if v is not None)
        if len(got) < len(values):
            print(f"{name}: {len(values) - len(got)} of {len(values)} trials heard nothing", file=sys.stderr)
        if got:
            p90 = got[min(len(got) - 1, int(0.9 * len(got)))]
            print(f"{name}: median {statistics.median(got):.1f} ms, p90 {p90:.1f} ms ({len(got)} trials)")


def main():
    work = tempfile.mkdtemp(prefix="honkaroo-mic-latency-")
    procs = []
    try:
        pulse = os.path.join(work, "pulse")
        os.makedirs(os.path.join(pulse, "runtime"), mode=0o700)
        with open(os.path.join(pulse, "server.pa"), "w") as conf:
            conf.write(f"load-module module-native-protocol-unix socket={pulse}/native auth-anonymous=1\n"
                       "load-module module-null-sink sink_name=speakers sink_properties=device.description=speakers\n"
                       "load-module module-null-sink sink_name=voice sink_properties=device.description=voice\n"
                       "set-default-sink speakers\nset-default-source voice.monitor\n")
        env = dict(os.environ, PULSE_SERVER=f"unix:{pulse}/native", ALSOFT_DRIVERS="pulse")
        for key in ("SDL_VIDEODRIVER", "SDL_AUDIODRIVER"):
            env.pop(key, None)
        server_env = dict(env, XDG_RUNTIME_DIR=f"{pulse}/runtime", PULSE_RUNTIME_PATH=f"{pulse}/runtime",
                          PULSE_STATE_PATH=pulse, HOME=pulse)
        procs.append(subprocess.Popen(["pulseaudio", "-n", "-F", f"{pulse}/server.pa", "--exit-idle-time=-1",
                                       "--daemonize=no", "--use-pid-file=no", "--log-target=file:" + pulse + "/log"],
                                      env=server_env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        wait_for("PulseAudio", lambda: subprocess.run(["pactl", "info"], env=env, capture_output=True).returncode == 0)
        read_fd, write_fd = os.pipe()
        procs.append(subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1280x1024x24",
                                       "-nolisten", "tcp"], pass_fds=(write_fd,), stderr=subprocess.DEVNULL))
        os.close(write_fd)
        env["DISPLAY"] = ":" + os.read(read_fd, 64).decode().strip()
        data = os.path.join(work, "data")
        os.makedirs(data)
        with open(os.path.join(data, "prefs.json"), "w") as prefs:
            prefs.write('{"Hotkeys": {"ctrl+1": "play:Air Horns|Air Horn"}}\n')
        app = subprocess.Popen([APP, "--data-dir", data, "--virtual-mic"], env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
        procs.append(app)

        def mic_source():
            out = subprocess.run(["pactl", "list", "short", "sources"], env=env, capture_output=True, text=True).stdout
            return next((l.split()[1] for l in out.splitlines() if "honkaroo_microphone_" in l), "")

        wait_for("Honkaroo Microphone", lambda: mic_source() != "")
        sinks = subprocess.run(["pactl", "list", "short", "sinks"], env=env, capture_output=True, text=True).stdout
        sounds = next(l.split()[1] for l in sinks.splitlines() if "honkaroo_sounds_" in l)
        mix = next(l.split()[1] for l in sinks.splitlines() if "honkaroo_mix_" in l)
        procs.append(subprocess.Popen(["xmessage", "-name", "latency-other", "another program"], env=env,
                                      stderr=subprocess.DEVNULL))
        window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--classname", "latency-other"],
                                env=env, capture_output=True, text=True).stdout.split()[0]
        subprocess.run(["xdotool", "windowfocus", "--sync", window], env=env, check=True)

        mic = Recorder(mic_source(), env)
        speakers = Recorder("speakers.monitor", env)
        wait_for("samples from parec", lambda: mic.count() > 0 and speakers.count() > 0)
        time.sleep(1.0)

        def trial(action):
            time.sleep(2.5)  # the last sound has ended
            start_mic, start_speakers = mic.count(), speakers.count()
            pressed = time.monotonic()
            action()
            heard_mic = mic.onset_after(start_mic, pressed) if mic.proc.poll() is None else None
            return heard_mic, speakers.onset_after(start_speakers, pressed)

        figures = {"hotkey -> Honkaroo Microphone": [], "hotkey -> speakers (mic on)": [],
                   "paplay -> Honkaroo sounds -> Honkaroo Microphone": [], "paplay -> mix sink -> Honkaroo Microphone": []}
        for _ in range(TRIALS):
            m, s = trial(lambda: subprocess.Popen(["xdotool", "key", "ctrl+1"], env=env))
            figures["hotkey -> Honkaroo Microphone"].append(m)
            figures["hotkey -> speakers (mic on)"].append(s)
            m, _ = trial(lambda: subprocess.Popen(["paplay", "-d", sounds, CLIP], env=env))
            figures["paplay -> Honkaroo sounds -> Honkaroo Microphone"].append(m)
            m, _ = trial(lambda: subprocess.Popen(["paplay", "-d", mix, CLIP], env=env))
            figures["paplay -> mix sink -> Honkaroo Microphone"].append(m)
        mic.stop()
        # The same press with the microphone off: the mixer plays to the speakers directly.
        app.terminate()
        app.wait()
        wait_for("the microphone to go", lambda: mic_source() == "")
        procs.append(subprocess.Popen([APP, "--data-dir", data], env=env, stdout=subprocess.DEVNULL,
                                      stderr=subprocess.DEVNULL))
        time.sleep(3)
        subprocess.run(["xdotool", "windowfocus", "--sync", window], env=env, check=True)
        figures["hotkey -> speakers (mic off)"] = []
        figures["paplay -> speakers"] = []
        for _ in range(TRIALS):
            _, s = trial(lambda: subprocess.Popen(["xdotool", "key", "ctrl+1"], env=env))
            figures["hotkey -> speakers (mic off)"].append(s)
            _, s = trial(lambda: subprocess.Popen(["paplay", "-d", "speakers", CLIP], env=env))
            figures["paplay -> speakers"].append(s)
        speakers.stop()
        report(figures)
    finally:
        for proc in reversed(procs):
            proc.terminate()
            try:
                proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                proc.kill()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
