# Reminders as desktop notifications, through a real session bus and python3-dbusmock's
# notification service: `honkaroo remind` shows a due reminder once (title, text, the app's
# icon, a default action) and a second run shows nothing; a service that is not there loses
# nothing; reminders turned off show nothing; without a user systemd, a reminder that fell due
# while the app was closed is shown at its next start, once; while the app runs on the folder
# (it holds the folder's one-copy lock) the reminder is left to it.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/real_parts.bash"

# schedule DATA SECONDS_AGO: a daily reminder whose first fire time was that long ago (local time).
schedule() {
    mkdir -p "$1"
    python3 - "$1/notifications.json" "$2" <<'PY'
import json, sys, time
when = time.strftime("%Y-%m-%dT%H:%M:%S", time.localtime(time.time() - int(sys.argv[2])))
json.dump({"channels": [{"id": "daily_notify", "name": "Daily reminder", "description": "", "importance": 4}],
           "scheduled": [{"id": 1, "channel": "daily_notify", "notification": {
               "title": "Quandrel", "text": "Balance your mood with Honkaroo!", "fireTime": when,
               "repeatSeconds": 86400, "badgeNumber": 11, "smallIcon": "icon_0", "largeIcon": "icon_1"}}]},
          open(sys.argv[1], "w"))
PY
}

# remind NAME DATA: runs `honkaroo remind`; its output in $WORK/NAME.out, its status in $STATUS.
remind() {
    STATUS=0
    "$HONKAROO" remind --data-dir "$2" >"$WORK/$1.out" 2>"$WORK/$1.err" || STATUS=$?
}

calls() { notify_calls | wc -l; }

start_session_bus

# No notification service on the bus yet: an error, and the reminder is still due afterwards.
schedule "$WORK/data" 60
remind absent "$WORK/data"
[ "$STATUS" -eq 1 ] || fail "remind without a notification service: status $STATUS, not 1"
grep -q "could not be shown" "$WORK/absent.err" || fail "remind without a service says: $(cat "$WORK/absent.err")"
[ ! -e "$WORK/data/reminder_shown.json" ] || fail "a reminder that was not shown was recorded as shown"

start_notification_daemon

remind first "$WORK/data"
[ "$STATUS" -eq 0 ] || { cat "$WORK/first.err" >&2; fail "remind: status $STATUS"; }
grep -qx "shown: Quandrel" "$WORK/first.out" || fail "remind printed: $(cat "$WORK/first.out")"
notify_calls >"$WORK/calls.json"
python3 - "$WORK/calls.json" <<'PY' || fail "the notification is not as expected: $(cat "$WORK/calls.json")"
import json, os, sys, urllib.parse
calls = [json.loads(l) for l in open(sys.argv[1])]
assert len(calls) == 1, calls
app, replaces, icon, title, body, actions, hints, timeout = calls[0]
assert (app, title, body) == ("Honkaroo", "Quandrel", "Balance your mood with Honkaroo!"), calls[0]
assert icon.startswith("file:///") and icon.endswith("/Sprites/app_icon.png"), icon
assert os.path.isfile(urllib.parse.unquote(icon[len("file://"):])), icon
assert actions[0] == "default" and hints.get("desktop-entry") == "honkaroo", calls[0]
PY

remind second "$WORK/data"
[ "$STATUS" -eq 0 ] && grep -qx "nothing due" "$WORK/second.out" || fail "second remind: $(cat "$WORK/second.out")"
[ "$(calls)" -eq 1 ] || fail "the second remind showed the reminder again"

# Reminders off (the stored notifi_default): nothing is shown.
schedule "$WORK/off" 60
python3 - "$WORK/off/prefs.json" <<'PY'
import json, sys
document = {"appSetting": {"sound": True, "music": True, "ratenumber": 2}, "notifi_default": False,
            "timeplay": "", "soundfavour": []}
json.dump({"DataPlayer": json.dumps(document, separators=(",", ":"))}, open(sys.argv[1], "w"))
PY
remind off "$WORK/off"
grep -qx "reminders are off" "$WORK/off.out" || fail "remind with reminders off printed: $(cat "$WORK/off.out")"
[ "$(calls)" -eq 1 ] || fail "a reminder was shown with reminders off"

# Without a user systemd, the next start shows the reminder missed while the app was closed,
# once: a second start with the same schedule shows nothing.
# (A quit schedules a new reminder; the second start gets the first one back.)
schedule "$WORK/missed" 90
cp "$WORK/missed/notifications.json" "$WORK/missed-schedule.json"
for run in 1 2; do
    cp "$WORK/missed-schedule.json" "$WORK/missed/notifications.json"
    run_script "missed-$run" --data-dir "$WORK/missed" <<'SCRIPT'
advance 1
quit
SCRIPT
    [ "$(calls)" -eq 2 ] || fail "start $run: $(($(calls) - 1)) notifications shown in all, not 1"
done
# A real app running on the folder shows the due reminder itself; `remind` beside it leaves the
# folder to it, shows nothing and does not stop it.
schedule "$WORK/busy" 60
cat >"$WORK/long.script" <<'SCRIPT'
advance 100000
SCRIPT
"$HONKAROO" --headless --seed 7 --data-dir "$WORK/busy" --script "$WORK/long.script" \
    >"$WORK/busy.out" 2>"$WORK/busy.err" &
app=$!
track_pid "$app"
app_showed_it() { [ "$(calls)" -eq 3 ]; }
wait_until 60 "the running app did not show its reminder" app_showed_it
remind running "$WORK/busy"
[ "$STATUS" -eq 0 ] || { cat "$WORK/running.err" >&2; fail "remind beside a running app: status $STATUS"; }
grep -qx "honkaroo is running and shows its reminders itself" "$WORK/running.out" ||
    fail "remind beside a running app printed: $(cat "$WORK/running.out")"
[ "$(calls)" -eq 3 ] || fail "remind showed the reminder while the app runs"
kill -0 "$app" 2>/dev/null || { cat "$WORK/busy.err" >&2; fail "the running app ended early"; }
stop_pid "$app"
echo "reminder_remind: ok"
