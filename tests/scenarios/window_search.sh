# Search with a real keyboard: the app in a window on Xvfb, xdotool presses Ctrl+F (down and up
# within one frame, as a quick hand does), types "horn" and later "/" then "gong", and the
# window's pixels must show the results a headless run of the same keys draws; Escape then
# leaves the start view as it was (no question to quit).
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/screens_common.bash"
source "$(dirname "$0")/real_parts.bash"

for tool in xdotool import compare ffmpeg; do
    command -v "$tool" >/dev/null || fail "$tool is missing (tools/setup.sh installs it)"
done
TIMEOUT=120
SAME=0.01

mkdir -p "$WORK/in"
ffmpeg -v error -f lavfi -i "sine=frequency=200:duration=1" -ac 2 -metadata title="Dramatic Gong" "$WORK/in/gong.flac"
for name in reference window; do
    seed_data "$name"
    "$HONKAROO" add --data-dir "$WORK/$name-data" "$WORK/in/gong.flac" >/dev/null
done

# The caret blinks; both runs are looked at with it off (the first half of each second is on).
run_script reference --seed 7 <<SCRIPT
advance 6
screenshot $WORK/home.png
key Left_Ctrl down
key f down
key f up
key Left_Ctrl up
type horn
advance 0.55
screenshot $WORK/horn.png
key Escape down
key Escape up
advance 0.3
type /
type gong
advance 0.55
screenshot $WORK/gong.png
key Escape down
key Escape up
advance 0.6
screenshot $WORK/cleared.png
SCRIPT

start_xvfb 1280x1024x24
(
    unset SDL_VIDEODRIVER
    exec "$HONKAROO" --data-dir "$WORK/window-data" --seed 7 --screen 540x960
) >"$WORK/app.out" 2>"$WORK/app.err" &
APP_PID=$!
track_pid "$APP_PID"
WINDOW="$(timeout "$TIMEOUT" xdotool search --sync --onlyvisible --name '^Honkaroo$' | head -n1)" ||
    fail "no Honkaroo window within ${TIMEOUT}s"
eval "$(xdotool getwindowgeometry --shell "$WINDOW")"

# shows NAME: polls the window until it matches the headless NAME.png.
shows() {
    local shot="$WORK/window-$1.png" distance=""
    for ((i = 1; i <= TIMEOUT * 4; i++)); do
        kill -0 "$APP_PID" 2>/dev/null || { cat "$WORK/app.err" >&2; fail "the app ended early"; }
        import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$shot"
        distance="$(rmse "$shot" "$WORK/$1.png")"
        below "$distance" "$SAME" && { echo "$1: difference $distance"; return 0; }
        sleep 0.25
    done
    fail "the window never showed the $1 state (last difference $distance)"
}

shows home
# Keys go to the focused window through XTEST, as a keyboard's would; SDL must have seen the
# focus arrive first, or it drops them.
xdotool mousemove --window "$WINDOW" 270 480
sleep 0.2
xdotool windowfocus --sync "$WINDOW"
focused() { [ "$(xdotool getwindowfocus)" = "$WINDOW" ]; }
wait_until "$TIMEOUT" "the window never had the keyboard focus" focused
sleep 1
xdotool key ctrl+f
xdotool type --delay 60 horn
shows horn
xdotool key Escape
# Escape has closed the search before "/" is typed, as a hand that waits to see it would.
shows cleared
xdotool type --delay 60 /gong
shows gong
xdotool key Escape
shows cleared
echo "window_search: ok"
