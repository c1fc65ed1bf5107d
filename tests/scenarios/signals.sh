# SIGTERM, SIGINT and SIGHUP end a headless run through the app's quit steps (the daily reminder
# is stored, as on a quit) and then with the conventional status, 128 plus the signal's number.
# (SIGHUP in a window: single_copy.sh.)
source "$(dirname "$0")/lib.sh"

cat >"$WORK/long.script" <<'SCRIPT'
advance 6
print StartView
advance 100000
SCRIPT

for signal in TERM INT HUP; do
    data="$WORK/$signal-data"
    "$HONKAROO" --headless --seed 7 --data-dir "$data" --script "$WORK/long.script" \
        >"$WORK/$signal.out" 2>"$WORK/$signal.err" &
    pid=$!
    # The start view is up once its line is printed; the run is then well inside the long advance.
    for ((i = 0; i < 1200; i++)); do
        grep -q '^{' "$WORK/$signal.out" 2>/dev/null && break
        kill -0 "$pid" 2>/dev/null || { cat "$WORK/$signal.err" >&2; fail "$signal: the run ended early"; }
        sleep 0.1
    done
    [ -e "$data/notifications.json" ] && grep -q daily_notify "$data/notifications.json" &&
        fail "$signal: a reminder was stored before any quit"
    kill "-$signal" "$pid"
    status=0
    timeout 60 tail --pid="$pid" -f /dev/null || fail "$signal: the run did not end within 60 s"
    wait "$pid" || status=$?
    expected=$((128 + $(kill -l "$signal")))
    [ "$status" -eq "$expected" ] || { cat "$WORK/$signal.err" >&2; fail "$signal: status $status, not $expected"; }
    "$HONKAROO" notifications --data-dir "$data" >"$WORK/$signal.listing"
    grep -q $'^daily_notify\t' "$WORK/$signal.listing" || fail "$signal: no reminder stored: $(cat "$WORK/$signal.listing")"
    echo "$signal: status $status, reminder stored"
done
echo "signals: ok"
