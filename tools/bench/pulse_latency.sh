#!/usr/bin/env bash
# The sound figures through a real PulseAudio server this script starts (private socket, a
# null sink "speakers" as the default output) and a private Xvfb display, with the shared
# helpers of the scenarios (tests/scenarios/real_parts.bash):
#   - the device latency OpenAL reports (ALC_SOFT_device_clock) for the app's output, beside
#     the same library with its own default periods (1024 x 3, set in a user's alsoft.conf);
#   - press on the play button in the window to the first sample in the sink's monitor, beside
#     paplay of the same clip and the app with OpenAL's default periods (press_to_sound.py).
#
#   bash tools/bench/pulse_latency.sh APP OUT_DIR [TRIALS]
# Writes OUT_DIR/device_app.txt, OUT_DIR/device_defaults.txt, OUT_DIR/press_to_sound_app.json
# (with paplay's figures) and OUT_DIR/press_to_sound_app_defaults.json (the app with OpenAL's
# default periods).
set -euo pipefail
HERE="$(cd "$(dirname "$0")" && pwd)"
ROOT="$(cd "$HERE/../.." && pwd)"
OUT="$2"
TRIALS="${3:-15}"
source "$ROOT/tests/scenarios/lib.sh" "$1"
source "$ROOT/tests/scenarios/real_parts.bash"
mkdir -p "$OUT"

for tool in parec paplay xdotool; do
    command -v "$tool" >/dev/null || fail "$tool is missing (tools/setup.sh installs it)"
done
start_xvfb 1280x1024x24
start_pulseaudio speakers
unset SDL_VIDEODRIVER
export ALSOFT_DRIVERS=pulse SDL_AUDIODRIVER=dummy

# The first sound of the first pack; where its play button is, from a headless run.
CLIP="$ROOT/assets/Sounds/AirHorns/air_horn.ogg"
source "$ROOT/tools/bench/first_player.bash"
open_first_player

# device FILE [env...]: the app's sound device figures, read while the player plays its sound
# (a resting device reports no meaningful latency).
cp "$WORK/open.txt" "$WORK/playing.txt"
printf 'press HandlePlay\n' >>"$WORK/playing.txt"
device() {
    local out="$1"
    shift
    env "$@" "$HONKAROO" --bench 30 --bench-script "$WORK/playing.txt" --seed 7 --data-dir "$WORK/data" \
        >"$out" 2>"$WORK/device.err" || { cat "$WORK/device.err" >&2; fail "device figures"; }
}
mkdir -p "$WORK/home/.config"
device "$OUT/device_app.txt" HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/home/.config"
printf '[general]\nperiod_size = 1024\nperiods = 3\n' >"$WORK/defaults.conf"
device "$OUT/device_defaults.txt" HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/home/.config" \
    ALSOFT_CONF="$WORK/defaults.conf"

# press LABEL [env...]: the app in its window on the player (idle frames long enough for every
# trial), pressed TRIALS times; with LABEL "app" also paplay of the same clip.
press() {
    local label="$1"
    shift
    env "$@" "$HONKAROO" --bench 1 --bench-seconds 3600 --bench-script "$WORK/open.txt" --seed 7 --data-dir "$WORK/data" \
        >"$WORK/app.out" 2>"$WORK/app.err" &
    local pid=$!
    track_pid "$pid"
    local window
    window="$(timeout 60 xdotool search --sync --onlyvisible --name '^Honkaroo$' | head -n1)" ||
        fail "no Honkaroo window"
    wait_until 60 "the app did not start its idle frames" grep -q start_to_first_frame_ms "$WORK/app.out"
    sleep 3  # the bench script's frames run after the first frame; let them finish
    eval "$(xdotool getwindowgeometry --shell "$window")"
    local baseline=()
    [ "$label" = app ] && baseline=(--paplay "$CLIP")
    python3 "$HERE/press_to_sound.py" "$TRIALS" --app "$((X + PX))" "$((Y + PY))" "${baseline[@]}" \
        >"$OUT/press_to_sound_$label.json"
    stop_pid "$pid" || true  # (its SIGKILL fallback fails on a process already gone)
    cat "$OUT/press_to_sound_$label.json"
}
press app HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/home/.config"
press app_defaults HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/home/.config" ALSOFT_CONF="$WORK/defaults.conf"
