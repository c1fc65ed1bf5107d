# The systemd user timer that shows the reminder while the app is closed: a quit installs it in
# $XDG_CONFIG_HOME/systemd/user (enabled through timers.target.wants) where a user systemd runs,
# firing daily at the scheduled time and running this program's `remind` for this data folder,
# quoted as systemd reads it (the folder's name holds a space, "%", "$" and quotes);
# systemd-analyze verify accepts both units. Reminders turned off (the stored notifi_default)
# remove it at the next quit; without a user systemd none is installed. The settings' "Daily
# reminder" switch shows the stored flag and stores it, and the timer follows.
# No user manager can run in the test's container, so systemctl's part (daemon-reload, restart)
# fails there and is logged; the units are what the test checks.
source "$(dirname "$0")/lib.sh"

command -v systemd-analyze >/dev/null || fail "systemd-analyze is missing (tools/setup.sh installs systemd)"
units="$XDG_CONFIG_HOME/systemd/user"

quit_app() {
    run_script "$1" --data-dir "$2" <<'SCRIPT'
frames 2
quit
SCRIPT
}

# no_timer WHY: neither unit nor the enabling link is left.
no_timer() {
    for f in honkaroo-reminder.timer honkaroo-reminder.service timers.target.wants/honkaroo-reminder.timer; do
        [ ! -e "$units/$f" ] && [ ! -L "$units/$f" ] || fail "$1 and $f is still there"
    done
}

quit_app no-systemd "$WORK/plain"
[ ! -e "$units" ] || fail "a timer was installed without a user systemd: $(find "$units")"

# A user manager keeps its sockets in $XDG_RUNTIME_DIR/systemd.
mkdir "$XDG_RUNTIME_DIR/systemd"
data="$WORK/data 100% \$HOME \"quoted\""
quit_app installed "$data"
for f in honkaroo-reminder.timer honkaroo-reminder.service; do
    [ -f "$units/$f" ] || fail "the quit installed no $f"
done
[ "$(readlink "$units/timers.target.wants/honkaroo-reminder.timer")" = "$units/honkaroo-reminder.timer" ] ||
    fail "the timer is not enabled in timers.target.wants"

"$HONKAROO" notifications --data-dir "$data" >"$WORK/listing.txt"
python3 - "$WORK/listing.txt" "$units" "$HONKAROO" "$data" <<'PY' || fail "the units do not match the schedule"
import sys
listing, units, program, data = sys.argv[1:]
when = open(listing).read().split("\t")[3]            # YYYY-MM-DDTHH:MM:SS
timer = open(units + "/honkaroo-reminder.timer").read().splitlines()
service = open(units + "/honkaroo-reminder.service").read().splitlines()
def quoted(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"').replace("%", "%%").replace("$", "$$") + '"'
expected = "ExecStart=%s remind --data-dir %s" % (quoted(program), quoted(data))
ok = ("OnCalendar=*-*-* " + when[11:] in timer and "Persistent=true" in timer and "WantedBy=timers.target" in timer
      and expected in service and "Type=oneshot" in service)
if not ok:
    print("timer:", *timer, "service:", *service, "expected:", expected, sep="\n  ", file=sys.stderr)
sys.exit(0 if ok else 1)
PY
systemd-analyze verify "$units/honkaroo-reminder.timer" "$units/honkaroo-reminder.service" >"$WORK/verify.txt" 2>&1 ||
    { cat "$WORK/verify.txt" >&2; fail "systemd-analyze verify refused the units"; }

# Reminders off: the next quit removes the timer.
python3 - "$data/prefs.json" <<'PY'
import json, sys
prefs = json.load(open(sys.argv[1]))
document = json.loads(prefs["DataPlayer"])
document["notifi_default"] = False
prefs["DataPlayer"] = json.dumps(document, separators=(",", ":"))
json.dump(prefs, open(sys.argv[1], "w"))
PY
quit_app off "$data"
no_timer "reminders are off"

# The switch in the settings: it shows reminders off; on, the timer is back; off again, the
# save document holds notifi_default false and the timer is gone.
switch_reminders() {
    run_script "$1" --data-dir "$data" <<'SCRIPT'
ads fill off
advance 6
dialog show DialogSetting
advance 0.5
print DialogSetting._toggleReminder
tap DialogSetting._toggleReminder
print DialogSetting._toggleReminder
quit
SCRIPT
}
switch_reminders switch-on
check switch-on "not comp(lines[0], 'Toggle')['isOn'] and comp(lines[1], 'Toggle')['isOn']" \
    "the switch shows reminders off and turns them on"
[ -f "$units/honkaroo-reminder.timer" ] || fail "reminders turned on in the settings and no timer"
switch_reminders switch-off
check switch-off "comp(lines[0], 'Toggle')['isOn'] and not comp(lines[1], 'Toggle')['isOn']" \
    "the switch shows reminders on and turns them off"
python3 -c "import json, sys; sys.exit(json.loads(json.load(open(sys.argv[1]))['DataPlayer'])['notifi_default'] is not False)" \
    "$data/prefs.json" || fail "the switch did not store notifi_default false"
no_timer "reminders are off in the settings"
echo "reminder_timer: ok"
