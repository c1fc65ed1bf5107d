# A reminder that falls due while the app runs in its window (on Xvfb) is shown once through the
# session bus's notification service (python3-dbusmock), with its title, text and the app's
# icon; when the service reports the notification's default action, the window comes to the
# front, above another window that covered it.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/screens_common.bash"
source "$(dirname "$0")/real_parts.bash"

for tool in xdotool xmessage xwininfo; do
    command -v "$tool" >/dev/null || fail "$tool is missing (tools/setup.sh installs it)"
done
TIMEOUT=120
# Seconds from now to the reminder's fire time: long enough for the window to be up first on
# an idle machine.
LEAD=8

start_xvfb 1280x1024x24
start_session_bus
start_notification_daemon

seed_data window
fire_at="$(python3 -c "import time; print(int(time.time()) + $LEAD)")"
python3 - "$WORK/window-data/notifications.json" "$fire_at" <<'PY'
import json, sys, time
when = time.strftime("%Y-%m-%dT%H:%M:%S", time.localtime(int(sys.argv[2])))
json.dump({"channels": [{"id": "daily_notify", "name": "Daily reminder", "description": "", "importance": 4}],
           "scheduled": [{"id": 1, "channel": "daily_notify", "notification": {
               "title": "Quandrel", "text": "Troll your friend with Honkaroo!", "fireTime": when,
               "repeatSeconds": 86400, "badgeNumber": 11, "smallIcon": "icon_0", "largeIcon": "icon_1"}}]},
          open(sys.argv[1], "w"))
PY

start_windowed_app --data-dir "$WORK/window-data" --seed 7 --screen 540x960
WINDOW="$(timeout "$TIMEOUT" xdotool search --sync --onlyvisible --name '^Honkaroo$' | head -n1)" ||
    { cat "$WORK/app.err" >&2; fail "no Honkaroo window within ${TIMEOUT}s"; }

calls() { notify_calls | wc -l; }
# Before its time nothing is shown (checked only when the window came up early enough to tell).
if [ "$(date +%s)" -lt "$((fire_at - 1))" ]; then
    [ "$(calls)" -eq 0 ] || fail "the reminder was shown before its fire time"
fi
have_calls() { [ "$(calls)" -ge "$1" ]; }
wait_until "$TIMEOUT" "no notification after the reminder's fire time" have_calls 1
sleep 2  # a second notification for the same fire time would come within a frame or two
notify_calls >"$WORK/calls.json"
python3 - "$WORK/calls.json" <<'PY' || fail "the notification is not as expected: $(cat "$WORK/calls.json")"
import json, sys
calls = [json.loads(l) for l in open(sys.argv[1])]
assert len(calls) == 1, "%d notifications" % len(calls)
app, _, icon, title, body, actions, hints, _ = calls[0]
assert (app, title, body) == ("Honkaroo", "Quandrel", "Troll your friend with Honkaroo!"), calls[0]
assert icon.startswith("file:///") and icon.endswith("/Sprites/app_icon.png") and "default" in actions[::2], calls[0]
PY

xmessage -geometry 600x1000+0+0 "covering the app" 2>/dev/null &
track_pid $!
COVER="$(timeout "$TIMEOUT" xdotool search --sync --onlyvisible --name '^xmessage$' | head -n1)" ||
    fail "no covering window"
# window ids in decimal, as xdotool gives them
root_children() {  # top of the stacking order first
    local id
    for id in $(xwininfo -root -children | sed -n 's/^ *\(0x[0-9a-f]*\) .*/\1/p'); do echo $((id)); done
}
above() {  # above A B: A is higher than B in the root's stacking order
    local order
    order="$(root_children)"
    [ "$(grep -nx "$1" <<<"$order" | cut -d: -f1)" -lt "$(grep -nx "$2" <<<"$order" | cut -d: -f1)" ]
}
toplevel() {  # the root's child that holds window $1 (without a window manager: itself)
    local id="$1" parent root
    root=$(($(xwininfo -root | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')))
    while parent=$(($(xwininfo -tree -id "$id" | sed -n 's/.*Parent window id: \(0x[0-9a-f]*\).*/\1/p'))) &&
        [ "$parent" -ne "$root" ] && [ "$parent" -ne 0 ]; do
        id="$parent"
    done
    echo "$id"
}
APP_TOP="$(toplevel "$WINDOW")"
COVER_TOP="$(toplevel "$COVER")"
wait_until "$TIMEOUT" "the covering window is not above the app" above "$COVER_TOP" "$APP_TOP"

invoke_notification_action 999 default  # another program's notification: not ours to answer
sleep 1
above "$COVER_TOP" "$APP_TOP" || fail "the app came to the front for another program's notification"
invoke_notification_action 1 default
wait_until "$TIMEOUT" "the window did not come to the front on the notification's default action" \
    above "$APP_TOP" "$COVER_TOP"

kill -TERM "$APP_PID"
status=0
wait "$APP_PID" || status=$?
[ "$status" -eq 0 ] || { cat "$WORK/app.err" >&2; fail "the app ended with status $status"; }
if grep -E '^(warning|error): |Sanitizer' "$WORK/app.err" >&2; then
    fail "the window run logged the lines above"
fi
echo "reminder_window: ok"
