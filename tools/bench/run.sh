#!/usr/bin/env bash
# Builds build-bench (Release, benchmarks on) and reruns every figure in BENCHMARKS.md, each
# beside its baseline in the same run, then prints them as one table.
#
#   bash tools/bench/run.sh            # RUNS=20 start-ups of each program per figure
#   RUNS=5 bash tools/bench/run.sh     # quicker, rougher
#
# Start-up is timed by tools/bench/first_frame.py (launch to the first frame, median and
# spread over RUNS runs); the window figures run under a private Xvfb server. The per-frame,
# latency, table and save figures come from the Google Benchmark binary (tests/bench).
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
BUILD="${BUILD:-$ROOT/build-bench}"
RUNS="${RUNS:-20}"
BENCH_DIR="$ROOT/tools/bench"

bash "$ROOT/tools/setup.sh"
echo "building $BUILD (Release, -DHONKAROO_BENCH=ON) ..." >&2
cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DHONKAROO_BENCH=ON >/dev/null
cmake --build "$BUILD" -j 4 --target honkaroo bare_sdl bare_press floor_pack honkaroo_bench >/dev/null

APP="$BUILD/honkaroo"
BARE="$BUILD/tools/bench/bare_sdl"
FLOOR="$BUILD/tools/bench/floor_pack"
WORK="$(mktemp -d)"
XVFB_PID=""
cleanup() {
    if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID" 2>/dev/null || true; fi
    rm -rf "$WORK"
}
trap cleanup EXIT

# A private X server on the first free display number.
display=90
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
XVFB_PID=$!
for _ in $(seq 50); do
    [ -e "/tmp/.X11-unix/X$display" ] && break
    sleep 0.1
done
[ -e "/tmp/.X11-unix/X$display" ] || { echo "Xvfb did not start on :$display" >&2; exit 1; }

# Headless runs have no window and no sound card; window runs get the X server and OpenAL's
# null output (a real device with its mixer thread, as on a desktop, without a sound card).
headless=(env -u DISPLAY SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null)
window=(env DISPLAY=":$display" SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null)

# A returning user's data folder: the first start creates it.
DATA="$WORK/data"
"${headless[@]}" "$APP" --bench 0 --headless --seed 7 --data-dir "$DATA" >/dev/null 2>&1

first_frame() {
    local out="$1"
    shift
    echo "  $out: $RUNS start-ups ..." >&2
    python3 "$BENCH_DIR/first_frame.py" "$RUNS" -- "$@" >"$WORK/$out.json"
}
echo "start-up to the first drawn frame" >&2
first_frame app_headless "${headless[@]}" "$APP" --bench 0 --headless --seed 7 --data-dir "$DATA"
first_frame bare_headless "${headless[@]}" "$BARE" --headless
first_frame app_window "${window[@]}" "$APP" --bench 0 --seed 7 --data-dir "$DATA"
first_frame bare_window "${window[@]}" "$BARE"

# A library of 10,000 of the user's own sounds beside the same data folder without any.
echo "start-up with 10,000 sounds of the user's own" >&2
LIBRARY="$WORK/library"
python3 "$BENCH_DIR/make_library.py" "$LIBRARY" 10000 >/dev/null
"${headless[@]}" "$APP" --bench 0 --headless --seed 7 --data-dir "$LIBRARY" >/dev/null 2>&1
first_frame library_headless "${headless[@]}" "$APP" --bench 0 --headless --seed 7 --data-dir "$LIBRARY"

# Idle frames on the start view with the whole catalogue loaded, and the peak memory of that
# run (VmHWM, and /usr/bin/time's maximum resident size as a cross-check); the bare SDL2
# window stays up 5 s for its baseline.
echo "idle start view and peak memory" >&2
rss() {
    local out="$1"
    shift
    /usr/bin/time -v -o "$WORK/$out.time" "$@" >"$WORK/$out.txt" 2>/dev/null
    awk '/Maximum resident set size/ {print "max_rss_kb", $NF}' "$WORK/$out.time" >>"$WORK/$out.txt"
}
rss idle_headless "${headless[@]}" "$APP" --bench 600 --headless --seed 7 --data-dir "$DATA"
rss idle_window "${window[@]}" "$APP" --bench 300 --seed 7 --data-dir "$DATA"
rss library_idle_headless "${headless[@]}" "$APP" --bench 600 --headless --seed 7 --data-dir "$LIBRARY"
rss bare_rss_headless "${headless[@]}" "$BARE" --headless
rss bare_rss_window "${window[@]}" "$BARE" --hold 5

# Memory after every shipped sound has been opened and played once, beside the floor: the bare
# program holding the same clips as 16-bit PCM in OpenAL.
echo "every sound played: peak memory" >&2
python3 "$BENCH_DIR/play_every_sound.py" "$ROOT/assets" >"$WORK/every_sound.txt"
rss every_headless "${headless[@]}" "$APP" --bench 60 --headless --seed 7 --data-dir "$DATA" \
    --bench-script "$WORK/every_sound.txt"
rss every_window "${window[@]}" "$APP" --bench 60 --seed 7 --data-dir "$DATA" --bench-script "$WORK/every_sound.txt"
rss floor_headless "${headless[@]}" "$FLOOR" --headless --pack "$ROOT/assets/Sounds"

# Memory after 500 of the user's own sounds have been found and played once, beside the run
# above (the empty library, every shipped sound once) and the decoded-audio budget. The first
# 500 clips of this library are 3 s stereo at 48 kHz (562 KiB of 16-bit PCM each, 275 MiB in
# all), so holding them to the budget means letting the least recently played go.
echo "500 of the user's own sounds played: peak memory" >&2
LONG_LIBRARY="$WORK/long-library"
python3 "$BENCH_DIR/make_library.py" "$LONG_LIBRARY" 10000 500 3 >/dev/null
python3 "$BENCH_DIR/play_library_sounds.py" "$LONG_LIBRARY" 500 >"$WORK/library_500.txt"
rss library_500_headless "${headless[@]}" "$APP" --bench 60 --headless --seed 7 --data-dir "$LONG_LIBRARY" \
    --bench-script "$WORK/library_500.txt"
rm -rf "$LONG_LIBRARY"
rss floor_window "${window[@]}" "$FLOOR" --hold 5 --pack "$ROOT/assets/Sounds"

# The processor share of a still window: the start view at rest for 12 s of the loop as it runs
# (frames only when something is due), beside a bare loop that blocks on events as long. Once
# 6 s after start-up, while the ad loads are still retried at short intervals, and once 130 s
# after it, when every retry has backed off to its longest interval.
echo "idle processor share in the window" >&2
printf 'ads fill off\nadvance 6\n' >"$WORK/start_view.txt"
"${window[@]}" "$APP" --bench 1 --bench-seconds 12 --seed 7 --data-dir "$DATA" --bench-script "$WORK/start_view.txt" \
    >"$WORK/rest_window.txt" 2>/dev/null
printf 'ads fill off\nadvance 130\n' >"$WORK/start_view_later.txt"
"${window[@]}" "$APP" --bench 1 --bench-seconds 12 --seed 7 --data-dir "$DATA" \
    --bench-script "$WORK/start_view_later.txt" >"$WORK/rest_window_later.txt" 2>/dev/null
"${window[@]}" "$BARE" --idle 12 >"$WORK/rest_bare.txt" 2>/dev/null

# The player's frames in the window (GL on Mesa's software rasteriser) while a sound loops,
# beside a bare program drawing one full-window blended layer per frame.
echo "player frames in the window" >&2
printf 'ads fill off\nadvance 6\ntap HomeContent._parentContent[0]\nadvance 0.6\ntap MiniContent._parentContent[0]\nadvance 1.5\ntap PlayView._toggleLoop\nadvance 0.3\ntap HandlePlay\nadvance 0.5\n' \
    >"$WORK/player_looping.txt"
"${window[@]}" "$APP" --bench 300 --seed 7 --data-dir "$DATA" --bench-script "$WORK/player_looping.txt" \
    >"$WORK/player_window.txt" 2>/dev/null
"${window[@]}" "$BARE" --blend 300 >"$WORK/blend_bare.txt" 2>/dev/null

# A press in the window to the play call it starts, beside a bare SDL2 window that blocks on
# events and starts an OpenAL sound on each press (its own private Xvfb).
echo "press to play call in the window (${TRIALS:-15} presses each)" >&2
bash "$BENCH_DIR/press_to_play.sh" "$APP" "$BUILD/tools/bench/bare_press" "$WORK" "${TRIALS:-15}" >/dev/null

# Sound through a real PulseAudio server: device latency and press to the first sample heard.
echo "PulseAudio: device latency and press to sound (${TRIALS:-15} presses each)" >&2
bash "$BENCH_DIR/pulse_latency.sh" "$APP" "$WORK/pulse" "${TRIALS:-15}" >/dev/null

# The Google Benchmark figures. The save benchmark writes in the current folder, so it runs
# on the disk the build (and usually the home folder) is on.
echo "per-frame, press-to-sound, table and save benchmarks" >&2
(cd "$BUILD" && "${headless[@]}" "$BUILD/tests/honkaroo_bench" \
    --benchmark_filter='BM_PlayEveryClip|BM_StartViewIdleFrame|BM_PlayerPlayingFrame|BM_PressToFirstSound|BM_FrameWithBehavioursAndTweens|BM_ImportRows|BM_KeySearch|BM_LinearScan|BM_UpdateFavouritesWithStore|BM_WriteSaveDocumentOnly|BM_OpenList|BM_ScrollListFrame|BM_SearchKeystroke|BM_LoadLibraryIndex' \
    --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    --benchmark_format=json >"$WORK/gbench.json" 2>/dev/null)

python3 "$BENCH_DIR/table.py" "$WORK"

# Into the virtual microphone, through a private PulseAudio server it starts itself: a hotkey
# press to the sound in "Honkaroo Microphone", beside paplay into the same sinks.
echo "latency into the virtual microphone (${MIC_TRIALS:-10} presses per figure)" >&2
python3 "$BENCH_DIR/mic_latency.py" "$APP" "${MIC_TRIALS:-10}"

# A hotkey through the desktop portal, the app in a Wayland window (weston in Xvfb), to its
# sound on the speakers, beside paplay to the same sink.
echo "a hotkey through the desktop portal (${PORTAL_TRIALS:-10} presses per figure)" >&2
bash "$BENCH_DIR/portal_latency.sh" "$APP" "${PORTAL_TRIALS:-10}"
