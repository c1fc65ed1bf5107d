#!/usr/bin/env bash
# A hotkey through the desktop portal to its sound on the speakers: the app in a Wayland window
# (weston in Xvfb), the stand-in portal of the scenarios on a private session bus, a private
# PulseAudio with a null sink "speakers" (the shared helpers of tests/scenarios/real_parts.bash).
# Each trial has the portal emit Activated for ctrl+1 (a dbus-send process asks the stand-in,
# so the spawn and the stand-in's own dispatch are inside the figure) once the window has been
# still long enough to rest between frames, and takes the time to the moment a parec recorder
# of the speakers' monitor receives the sound's first sample; the baseline plays the same clip
# with paplay to the same sink. Prints one "name: median, p90" line per figure.
#
#   bash tools/bench/portal_latency.sh APP [TRIALS]
set -euo pipefail
HERE="$(cd "$(dirname "$0")" && pwd)"
ROOT="$(cd "$HERE/../.." && pwd)"
TRIALS="${2:-10}"
source "$ROOT/tests/scenarios/lib.sh" "$1"
source "$ROOT/tests/scenarios/real_parts.bash"

start_xvfb
start_weston
start_session_bus
start_pulseaudio speakers
start_portal
mkdir -p "$WORK/data"
echo '{"Hotkeys": {"ctrl+1": "play:Air Horns|Air Horn"}}' >"$WORK/data/prefs.json"
(
    unset DISPLAY XAUTHORITY SDL_AUDIODRIVER
    export SDL_VIDEODRIVER=wayland ALSOFT_DRIVERS=pulse
    exec "$HONKAROO" --data-dir "$WORK/data" --seed 7
) >"$WORK/app.out" 2>"$WORK/app.err" &
track_pid $!
wait_until 60 "the app bound no hotkeys at the portal" grep -q " bind ctrl+1=CTRL+1" "$WORK/portal.log"

python3 - "$HONKAROO" "$TRIALS" "$HERE" <<'PY'
import os, subprocess, sys, time
sys.path.insert(0, sys.argv[3])
from mic_latency import CLIP, Recorder, report, wait_for

trials = int(sys.argv[2])
speakers = Recorder("speakers.monitor", os.environ)
wait_for("samples from parec", lambda: speakers.count() > 0)
time.sleep(3)  # the start-up's frames are over and the window rests


def trial(action):
    time.sleep(2.5)  # the last sound has ended, and the window is still again
    start = speakers.count()
    pressed = time.monotonic()
    action()
    return speakers.onset_after(start, pressed)


# (the stand-in ignores a call that expects no reply: dbus-send without --print-reply)
press = ["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.portal.Desktop",
         "/org/freedesktop/portal/desktop", "org.freedesktop.DBus.Mock.Press", "string:ctrl+1"]
figures = {"portal Activated -> speakers": [], "paplay -> speakers": []}
for _ in range(trials):
    figures["portal Activated -> speakers"].append(trial(lambda: subprocess.Popen(press, stdout=subprocess.DEVNULL)))
    figures["paplay -> speakers"].append(trial(lambda: subprocess.Popen(["paplay", "-d", "speakers", CLIP])))
speakers.stop()
report(figures)
PY
