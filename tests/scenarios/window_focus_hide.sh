# The app's moment on a desktop, in a real window on Xvfb. Focus moving to another window (an
# xmessage) and back is an ordinary click elsewhere: no app-open ad comes. The window unmapped
# (hidden, as minimised) and mapped again is the app leaving and coming back: one app-open ad
# shows, the fresh one loaded after the start-up ad closed. The window also carries the WM
# class of its desktop entry, an icon and a minimum size.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/screens_common.bash"
source "$(dirname "$0")/real_parts.bash"

for tool in xdotool import compare xmessage xprop; do
    command -v "$tool" >/dev/null || fail "$tool is missing (tools/setup.sh installs it)"
done

SEED=5
SCREEN_W=540
SCREEN_H=960
TIMEOUT=120
SAME=0.01
DIFFERENT=0.1

# The reference: the start-up ad's close button and the start view behind it, headless.
seed_data reference false
run_script reference --seed "$SEED" --screen "${SCREEN_W}x${SCREEN_H}" <<SCRIPT
advance 7.5
print FullScreenAd._btnClose
advance 6
tap FullScreenAd._btnClose
advance 1
screenshot $WORK/home.png
SCRIPT
CLOSE="$(python3 - "$WORK/reference.out" <<'PY'
import json, sys
line = [json.loads(l) for l in open(sys.argv[1]) if l.startswith("{")][0]
rect = next(c for c in line["components"] if c["type"] == "RectTransform")["rect"]
print(round(rect[0] + rect[2] / 2), round(rect[1] + rect[3] / 2))
PY
)"

start_xvfb 1280x1024x24
seed_data window false
start_windowed_app --data-dir "$WORK/window-data" --seed "$SEED" --screen "${SCREEN_W}x${SCREEN_H}"
app_alive() {
    kill -0 "$APP_PID" 2>/dev/null || { cat "$WORK/app.err" >&2; fail "the app ended early"; }
}
WINDOW="$(timeout "$TIMEOUT" xdotool search --sync --onlyvisible --name '^Honkaroo$' | head -n1)" ||
    { app_alive; fail "no Honkaroo window within ${TIMEOUT}s"; }
eval "$(xdotool getwindowgeometry --shell "$WINDOW")"

# The icon and the size hints come a moment after the window shows.
has_prop() {
    xprop -id "$WINDOW" >"$WORK/props.txt" && grep -q "$1" "$WORK/props.txt"
}
wait_until 20 "the window class honkaroo" has_prop 'WM_CLASS(STRING) = .*"honkaroo"'
wait_until 20 "an icon on the window" has_prop '^_NET_WM_ICON(CARDINAL)'
wait_until 20 "a minimum window size of 360x560" has_prop 'program specified minimum size: 360 by 560'
desktop="$(cd "$(dirname "$0")/../.." && pwd)/packaging/honkaroo.desktop"
grep -qx 'StartupWMClass=honkaroo' "$desktop" || fail "the desktop entry does not name the window's class"

shot() {
    app_alive
    import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$WORK/window.png"
    rmse "$WORK/window.png" "$WORK/home.png"
}
# wait_home: the window shows the start view (two matching shots in a row).
wait_home() {
    local matches=0 i
    for ((i = 0; i < TIMEOUT * 4 && matches < 2; i++)); do
        if below "$(shot)" "$SAME"; then matches=$((matches + 1)); else matches=0; fi
        sleep 0.25
    done
    [ "$matches" -ge 2 ] || fail "the window never showed the start view: $1"
}
# an_ad_covers: the window shows something clearly unlike the start view.
an_ad_covers() { below "$DIFFERENT" "$(shot)"; }

# The start-up ad comes; once its countdown allows, a click closes it.
wait_until "$TIMEOUT" "the start-up app-open ad" an_ad_covers
for ((i = 0; i < TIMEOUT; i++)); do
    # shellcheck disable=SC2086
    xdotool mousemove --window "$WINDOW" $CLOSE click 1
    sleep 1
    below "$(shot)" "$SAME" && break
done
wait_home "after the start-up ad was closed"
# The next app-open ad loads a few seconds after the close.
sleep 8

# Focus to another window and back: no ad.
xmessage -geometry 300x100+960+600 "another window" &
track_pid $!
MESSAGE="$(timeout "$TIMEOUT" xdotool search --sync --onlyvisible --name '^xmessage$' | head -n1)"
xdotool windowfocus --sync "$WINDOW"
sleep 1
xdotool windowfocus --sync "$MESSAGE"
[ "$(xdotool getwindowfocus)" = "$MESSAGE" ] || fail "the other window did not take the focus"
sleep 1
xdotool windowfocus --sync "$WINDOW"
[ "$(xdotool getwindowfocus)" = "$WINDOW" ] || fail "the focus did not come back to the app"
for ((i = 0; i < 12; i++)); do
    below "$(shot)" "$SAME" || fail "focus moving between windows brought something over the start view"
    sleep 0.25
done

# Hidden and shown again: the app came back, one app-open ad shows.
xdotool windowunmap --sync "$WINDOW"
sleep 1
xdotool windowmap --sync "$WINDOW"
wait_until 20 "an app-open ad after the window was hidden and shown" an_ad_covers
kill -TERM "$APP_PID"
wait "$APP_PID" || fail "the app did not end cleanly"
grep -E '^(warning|error): ' "$WORK/app.err" >&2 && fail "the window run logged the lines above"
echo "window_focus_hide: ok"
