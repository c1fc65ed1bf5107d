# `--bench N` runs the real start-up headless to the first frame that shows the loading
# overlay, then N idle frames on the start view, and prints its figures one "name value" a
# line (the times themselves are not checked: tests run on any machine).
source "$(dirname "$0")/lib.sh"

if ! "$HONKAROO" --bench 30 --headless --seed 7 --data-dir "$WORK/data" >"$WORK/bench.out" 2>"$WORK/bench.err"; then
    cat "$WORK/bench.err" >&2
    fail "--bench 30 failed"
fi
python3 - "$WORK/bench.out" <<'PY' || fail "unexpected figures: $(cat "$WORK/bench.out")"
import sys
pairs = [line.split() for line in open(sys.argv[1])]
names = [p[0] for p in pairs]
expected = ["start_to_first_frame_ms", "main_to_first_frame_ms", "first_frame_number", "main_to_first_present_ms",
            "idle_frames", "idle_frames_drawn", "cpu_ms_per_idle_frame", "main_thread_cpu_ms_per_idle_frame",
            "wall_ms_per_idle_frame", "peak_rss_kb"]
assert names == expected, names
f = {name: float(value) for name, value in pairs}
assert all(v >= 0 for v in f.values()), f
assert f["main_to_first_present_ms"] <= f["main_to_first_frame_ms"], f
assert f["first_frame_number"] >= 1 and f["idle_frames"] == 30, f
# The start view at rest: nothing moves, so no frame needs drawing.
assert f["idle_frames_drawn"] == 0, f
# The main thread's CPU time is part of the process's; the two clocks are read a moment apart,
# so allow that moment.
assert f["main_thread_cpu_ms_per_idle_frame"] <= f["cpu_ms_per_idle_frame"] * 1.02 + 0.01, f
assert f["peak_rss_kb"] > 0, f
PY

# Start-up only: the first frame's figures and the memory.
"$HONKAROO" --bench 0 --headless --data-dir "$WORK/data" >"$WORK/start.out" 2>/dev/null || fail "--bench 0 failed"
[ "$(cut -d' ' -f1 "$WORK/start.out" | tr '\n' ' ')" = \
  "start_to_first_frame_ms main_to_first_frame_ms first_frame_number main_to_first_present_ms peak_rss_kb " ] ||
    fail "--bench 0 printed: $(cat "$WORK/start.out")"

set +e
"$HONKAROO" --bench 5 --script "$WORK/none.txt" >/dev/null 2>"$WORK/both.err"
status=$?
set -e
[ "$status" -eq 2 ] || fail "--bench with --script: exit status $status, expected 2"
grep -q -- "--bench cannot run with --script or --tour" "$WORK/both.err" || fail "no clear refusal: $(cat "$WORK/both.err")"
echo "bench_flag: ok"
