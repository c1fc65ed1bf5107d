# Helpers of the voice scenarios (sourced after lib.sh and real_parts.bash): the app in a real
# window on Xvfb, playing through a private PulseAudio server, and what its sinks and its
# microphone carry.

MATCH="$(dirname "$0")/audio_match.py"

# A failing step shows what every app run logged: the app's own words say why.
fail() {
    local log
    for log in "$WORK"/*.err; do
        [ -s "$log" ] && { echo "---- $(basename "$log"):"; tail -n 25 "$log"; }
    done >&2
    echo "FAIL: $*" >&2
    exit 1
}

# Seconds a step may take before the test gives up: generous, the machine may be loaded.
VOICE_TIMEOUT="${VOICE_TIMEOUT:-60}"

# Driver lines that open the player of the first hot sound, with ads off.
HOT_PLAYER="$(cat <<'SCRIPT'
ads fill off
advance 6
tap StartView._btnHot
advance 0.5
tap HotContent._parentContents[0]
advance 0.6
SCRIPT
)"

# voice_prefs NAME JSON: the data folder of run NAME starts with these preferences.
voice_prefs() {
    mkdir -p "$WORK/$1-data"
    printf '%s\n' "$2" >"$WORK/$1-data/prefs.json"
}

# start_app NAME [flags...]: the app in a window with run NAME's data folder, OpenAL on the
# private PulseAudio server; sets APP_PID and waits for its window.
start_app() {
    local name="$1"
    shift
    (
        window_app_env                           # a window, and a sanitized build's leak check
        unset SDL_AUDIODRIVER                    # the suite's headless default
        export ALSOFT_DRIVERS=pulse              # and OpenAL on the server, not the null output
        exec "$HONKAROO" --data-dir "$WORK/$name-data" --seed 7 "$@"
    ) >"$WORK/$name.out" 2>"$WORK/$name.err" &
    APP_PID=$!
    track_pid "$APP_PID"
    timeout "$VOICE_TIMEOUT" xdotool search --sync --onlyvisible --pid "$APP_PID" >/dev/null ||
        fail "$name: no window within ${VOICE_TIMEOUT}s"
}

# stop_app: SIGTERM, which the window takes as a quit; the app must end by itself with status 0.
stop_app() {
    kill -TERM "$APP_PID"
    local status=0
    wait "$APP_PID" || status=$?
    [ "$status" -eq 0 ] || fail "the app ended with status $status on SIGTERM"
}

# our_modules [PID]: the server's modules tagged by the app (by run PID only, when given).
our_modules() {
    pactl list short modules | grep -E "honkaroo\.owner=${1:-[0-9]+}\b" || true
}

# mic_source: the server's name of the source described "Honkaroo Microphone".
mic_source() {
    pactl list sources | awk '/^\tName: / { name = $2 } /^\tDescription: Honkaroo Microphone$/ { print name }'
}

# has_mic_source: the server has that source now (a command, so wait_until asks again each time).
has_mic_source() { [ -n "$(mic_source)" ]; }

# app_log_has NAME TEXT: the app's log of run NAME holds TEXT (polls; messages come a frame later).
app_log_has() {
    wait_until "$VOICE_TIMEOUT" "$1: no \"$2\" in its log" grep -qF "$2" "$WORK/$1.err"
}

# focus_other_window: an xmessage window takes the keyboard focus away from the app.
focus_other_window() {
    xmessage -name voice-other "another program" >/dev/null 2>&1 &
    track_pid $!
    local window
    window="$(timeout "$VOICE_TIMEOUT" xdotool search --sync --onlyvisible --classname voice-other | head -n1)" ||
        fail "no xmessage window"
    xdotool windowfocus --sync "$window"
    [ "$(xdotool getwindowfocus)" = "$window" ] || fail "the other window did not take the focus"
}

# record SOURCE OUT: parec records SOURCE (float32 mono 48 kHz) into OUT until stop_recording;
# returns once samples arrive (parec takes a moment to connect).
record() {
    parec -d "$1" --format=float32le --rate=48000 --channels=1 --raw --latency-msec=10 >"$2" &
    RECORDERS+=($!)
    track_pid $!
    wait_until "$VOICE_TIMEOUT" "parec recorded nothing from $1" test -s "$2"
}
stop_recording() {
    local pid
    for pid in "${RECORDERS[@]}"; do stop_pid "$pid" || true; done
    RECORDERS=()
}
RECORDERS=()

# clip_reference NAME CHORD: what the chord's sound sounds like, rendered headless by the app
# itself (float32 stereo 48 kHz) with run NAME's hotkeys but no sound server, into
# $WORK/NAME-ref.wav.
clip_reference() {
    python3 -c 'import json, sys; print(json.dumps({"Hotkeys": json.load(open(sys.argv[1]))["Hotkeys"]}))' \
        "$WORK/$1-data/prefs.json" | { mkdir -p "$WORK/$1-ref-data"; cat >"$WORK/$1-ref-data/prefs.json"; }
    env -u PULSE_SERVER "$HONKAROO" --headless --seed 7 --data-dir "$WORK/$1-ref-data" --audio-out "$WORK/$1-ref.wav" \
        --script /dev/stdin >/dev/null 2>"$WORK/$1-ref.err" <<SCRIPT || { cat "$WORK/$1-ref.err" >&2; fail "no reference"; }
advance 0.5
key $2 down
advance 2
SCRIPT
}

# A recording holds the clip when their waveforms correlate above this: an unrelated sound or
# silence gives under 0.2, a clean recording 0.93-0.99, and one with a few dropouts of a
# loaded machine's real-time mixing 0.8 or so.
FOUND=0.6

# found REF REC [FROM]: "correlation at_seconds" of REF's sound in REC after FROM seconds.
found() { python3 "$MATCH" find "$@"; }
# minus A B: A - B for decimals.
minus() { python3 -c "print(max(0.0, float('$1') - float('$2')))"; }
# above A B: A > B for decimals.
above() { python3 -c "import sys; sys.exit(0 if float('$1') > float('$2') else 1)"; }
