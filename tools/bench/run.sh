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
cmake --build "$BUILD" -j 4 --target honkaroo bare_sdl honkaroo_bench >/dev/null

APP="$BUILD/honkaroo"
BARE="$BUILD/tools/bench/bare_sdl"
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
rss bare_rss_headless "${headless[@]}" "$BARE" --headless
rss bare_rss_window "${window[@]}" "$BARE" --hold 5

# The Google Benchmark figures. The save benchmark writes in the current folder, so it runs
# on the disk the build (and usually the home folder) is on.
echo "per-frame, press-to-sound, table and save benchmarks" >&2
(cd "$BUILD" && "${headless[@]}" "$BUILD/tests/honkaroo_bench" \
    --benchmark_filter='BM_StartViewIdleFrame|BM_PlayerPlayingFrame|BM_PressToFirstSound|BM_FrameWithBehavioursAndTweens|BM_ImportRows|BM_KeySearch|BM_LinearScan|BM_UpdateFavouritesWithStore|BM_WriteSaveDocumentOnly' \
    --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    --benchmark_format=json >"$WORK/gbench.json" 2>/dev/null)

python3 "$BENCH_DIR/table.py" "$WORK"

# Into the virtual microphone, through a private PulseAudio server it starts itself: a hotkey
# press to the sound in "Honkaroo Microphone", beside paplay into the same sinks.
echo "latency into the virtual microphone (${MIC_TRIALS:-10} presses per figure)" >&2
python3 "$BENCH_DIR/mic_latency.py" "$APP" "${MIC_TRIALS:-10}"
