# The app in a real window on a virtual X display (Xvfb): xdotool clicks the hot tab and then
# the first sound of the hot list where a headless run of the same seed puts them, and the
# window's pixels, read back from the X server, must show first the start view, then the hot
# panel, then the player, as the headless run draws those states (and clearly not another).
# The app then gets SIGTERM, which the window turns into a quit; it must end with status 0 and
# log nothing at warning or error level. Against a sanitized build, LeakSanitizer checks that
# exit; only what the display and system libraries leak is suppressed (tests/lsan.supp).
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/screens_common.bash"
source "$(dirname "$0")/real_parts.bash"

for tool in xdotool import compare; do
    command -v "$tool" >/dev/null || fail "$tool is missing (tools/setup.sh installs it)"
done

SEED=7
SCREEN_W=540
SCREEN_H=960
# Seconds a step may take before the test gives up: generous, the machine may be loaded and a
# sanitized build is slow. Every wait polls; none sleeps for a fixed time.
TIMEOUT=120
# A window showing the expected state differs from the headless frame by about 0.003 (RMSE,
# 0..1; the window's renderer rounds differently); two different states differ by 0.25 or more,
# and a view at 97% of its fade-in by about 0.008.
SAME=0.01
DIFFERENT=0.1


# Kept screenshots, when HONKAROO_SCREENSHOTS=DIR is set.
keep() {
    if [ -n "${HONKAROO_SCREENSHOTS:-}" ]; then
        mkdir -p "$HONKAROO_SCREENSHOTS"
        cp "$1" "$HONKAROO_SCREENSHOTS/window_$2.png"
    fi
}

# ---- the reference: the same states headless, and where the widgets are -------------------

seed_data reference  # remove-ads on: no house ad covers the screens the clicks aim at
run_script reference --seed "$SEED" --screen "${SCREEN_W}x${SCREEN_H}" <<SCRIPT
advance 6
screenshot $WORK/home.png
print StartView._btnHot
tap StartView._btnHot
advance 0.5
screenshot $WORK/hot.png
print HotContent._parentContents[0]
tap HotContent._parentContents[0]
advance 0.6
screenshot $WORK/player.png
print PlayView
SCRIPT
check reference "lines[2].get('activeInHierarchy') is True" "the headless run reaches the player"

HOT_TAB="$(centre_of 0)"
FIRST_SOUND="$(centre_of 1)"

# ---- the display ---------------------------------------------------------------------------

start_xvfb 1280x1024x24

# ---- the app in its window -----------------------------------------------------------------

seed_data window
start_windowed_app --data-dir "$WORK/window-data" --seed "$SEED" --screen "${SCREEN_W}x${SCREEN_H}"

app_alive() {
    kill -0 "$APP_PID" 2>/dev/null || { cat "$WORK/app.err" >&2; fail "the app ended early"; }
}

WINDOW="$(timeout "$TIMEOUT" xdotool search --sync --onlyvisible --name '^Honkaroo$' | head -n1)" ||
    { app_alive; fail "no Honkaroo window within ${TIMEOUT}s"; }
eval "$(xdotool getwindowgeometry --shell "$WINDOW")"
[ "$WIDTH" -eq "$SCREEN_W" ] && [ "$HEIGHT" -eq "$SCREEN_H" ] ||
    fail "the window is ${WIDTH}x${HEIGHT}, not ${SCREEN_W}x${SCREEN_H}"

click() {
    # shellcheck disable=SC2086  # "X Y"
    xdotool mousemove --window "$WINDOW" $1 click 1
}

# wait_for NAME OTHER [CLICK]: polls screenshots of the window's area of the screen until two
# in a row match the headless NAME.png (so a fade is over); the match must be clearly unlike
# OTHER.png, so the comparison tells the two states apart. When the window still shows OTHER
# every 5 s, CLICK ("X Y") is clicked again: a click that came while OTHER was still fading in
# may have been refused.
wait_for() {
    local name="$1" other="$2" retry="${3:-}" shot="$WORK/window-$1.png"
    local distance="" matches=0
    for ((i = 1; i <= TIMEOUT * 4; i++)); do
        app_alive
        import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$shot"
        distance="$(rmse "$shot" "$WORK/$name.png")"
        if below "$distance" "$SAME"; then
            matches=$((matches + 1))
            [ "$matches" -ge 2 ] && break
        else
            matches=0
            if [ -n "$retry" ] && ((i % 20 == 0)) && below "$(rmse "$shot" "$WORK/$other.png")" "$SAME"; then
                echo "$name: the window still shows the $other state; clicking again"
                click "$retry"
            fi
        fi
        sleep 0.25
    done
    keep "$shot" "$name"
    [ "$matches" -ge 2 ] || fail "the window never showed the $name state (last difference $distance)"
    local apart
    apart="$(rmse "$shot" "$WORK/$other.png")"
    below "$DIFFERENT" "$apart" || fail "the $name state cannot be told from the $other state (difference $apart)"
    echo "$name: difference $distance from the headless frame, $apart from the $other state"
}

wait_for home hot
click "$HOT_TAB"
wait_for hot home "$HOT_TAB"
click "$FIRST_SOUND"
wait_for player hot "$FIRST_SOUND"

# ---- a clean end ---------------------------------------------------------------------------

kill -TERM "$APP_PID"
for ((i = 0; i < TIMEOUT * 10; i++)); do
    kill -0 "$APP_PID" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$APP_PID" 2>/dev/null; then
    fail "the app did not quit within ${TIMEOUT}s of SIGTERM"
fi
status=0
wait "$APP_PID" || status=$?
if [ "$status" -ne 0 ]; then
    cat "$WORK/app.err" >&2
    fail "the app ended with status $status"
fi
if grep -E '^(warning|error): |Sanitizer' "$WORK/app.err" >&2; then
    fail "the window run logged the lines above"
fi
echo "window_xvfb: ok"
