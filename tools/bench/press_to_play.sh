#!/usr/bin/env bash
# Press -> play call in a window under a private Xvfb: the app on its player (the real loop,
# --bench-seconds) beside bare_press, a bare SDL2 window that blocks on events and starts an
# OpenAL sound on each press. Both get the same xdotool presses (press_to_play.py).
#
#   press_to_play.sh HONKAROO BARE_PRESS OUT_DIR [TRIALS]
#
# Writes OUT_DIR/press_to_play_app.json and OUT_DIR/press_to_play_bare.json.
set -euo pipefail
HONKAROO="$1" BARE="$2" OUT="$3" TRIALS="${4:-15}"
HERE="$(cd "$(dirname "$0")" && pwd)"
ROOT="$(cd "$HERE/../.." && pwd)"
WORK="$(mktemp -d)"
fail() { echo "press_to_play: $*" >&2; exit 1; }
source "$ROOT/tests/scenarios/real_parts.bash"
mkdir -p "$OUT"
start_xvfb
export SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null

source "$ROOT/tools/bench/first_player.bash"
open_first_player

# run LABEL NAME X Y COMMAND...: the window NAME pressed TRIALS times at window pixel X Y.
run() {
    local label="$1" name="$2" px="$3" py="$4"
    shift 4
    "$@" >"$WORK/$label.out" 2>"$WORK/$label.err" &
    local pid=$!
    track_pid "$pid"
    local window
    window="$(timeout 60 xdotool search --sync --onlyvisible --name "^$name\$" | head -n1)" || fail "no $name window"
    wait_until 60 "$label did not begin its idle part" grep -q idle_begins "$WORK/$label.out"
    eval "$(xdotool getwindowgeometry --shell "$window")"
    python3 "$HERE/press_to_play.py" "$TRIALS" "$((X + px))" "$((Y + py))" "$WORK/$label.out" \
        >"$OUT/press_to_play_$label.json" || { cat "$WORK/$label.err" >&2; fail "$label presses"; }
    stop_pid "$pid" || true
    cat "$OUT/press_to_play_$label.json"
}
run app Honkaroo "$PX" "$PY" "$HONKAROO" --bench 1 --bench-seconds 3600 --bench-script "$WORK/open.txt" \
    --seed 7 --data-dir "$WORK/data"
run bare bare_press 270 480 "$BARE" 3600
