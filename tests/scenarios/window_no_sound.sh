# No sound device: the windowed app, with OpenAL given no output it can open, warns once in the
# log with what is known (not OpenAL's "Out of Memory"), runs on silently and quits cleanly.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/screens_common.bash"
source "$(dirname "$0")/real_parts.bash"

command -v xdotool >/dev/null || fail "xdotool is missing (tools/setup.sh installs it)"
start_xvfb 1280x1024x24
seed_data quiet
(
    window_app_env
    export ALSOFT_DRIVERS=no-such-output  # OpenAL finds no backend to open
    exec "$HONKAROO" --data-dir "$WORK/quiet-data" --seed 7 --screen 540x960
) >"$WORK/app.out" 2>"$WORK/app.err" &
APP_PID=$!
track_pid "$APP_PID"
timeout 120 xdotool search --sync --onlyvisible --name '^Honkaroo$' >/dev/null ||
    { cat "$WORK/app.err" >&2; fail "no Honkaroo window"; }
# The start view comes after the loading overlay (the hint floats over it then).
sleep 6
kill -0 "$APP_PID" 2>/dev/null || { cat "$WORK/app.err" >&2; fail "the app ended without a sound device"; }
kill -TERM "$APP_PID"
wait "$APP_PID" || fail "the app did not end cleanly"
[ "$(grep -c 'no sound device' "$WORK/app.err")" -eq 1 ] || { cat "$WORK/app.err" >&2; fail "not one warning about the missing sound device"; }
grep -q '^warning: no sound device (OpenAL could open no output device: no sound server or sound card answered): running silent$' \
    "$WORK/app.err" || { cat "$WORK/app.err" >&2; fail "the warning does not say what is known"; }
grep -qi 'out of memory' "$WORK/app.err" && fail "the log blames memory for a missing sound device"
echo "window_no_sound: ok"
