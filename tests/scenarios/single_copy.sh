# One copy per data folder. With a window running on a folder: a second scripted run refuses
# with its message and status 3 and changes nothing; a second windowed start hands over (the
# running window comes to the front, above a window that covered it) and exits 0. A heart
# tapped in the window is stored, and the scripted run that was refused, run again once the
# window has quit, keeps it: no favourite is lost. The window then quits on SIGHUP through its
# quit steps (the daily reminder is stored) with status 129.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/screens_common.bash"
source "$(dirname "$0")/real_parts.bash"

for tool in xdotool xwininfo xmessage; do
    command -v "$tool" >/dev/null || fail "$tool is missing (tools/setup.sh installs it)"
done
TIMEOUT=120
SEED=7

# ---- where the widgets are, from a headless run of the same seed ----------------------------
seed_data reference
run_script reference --seed "$SEED" --screen 540x960 <<SCRIPT
advance 6
screenshot $WORK/home.png
print StartView._btnMeme
tap StartView._btnMeme
advance 0.5
print MemeContent._parentContents[1]
tap MemeContent._parentContents[1]
advance 0.6
print PlayView._btnFavour
print PlayView._title
SCRIPT
check reference "comp(lines[3], 'Text')['text'] == 'Oof'" "the second meme sound is Oof"
MEME_TAB="$(centre_of 0)"
OOF="$(centre_of 1)"
HEART="$(centre_of 2)"

# ---- the first copy, in a window ------------------------------------------------------------
start_xvfb 1280x1024x24
seed_data shared
DATA="$WORK/shared-data"
(
    window_app_env
    exec "$HONKAROO" --data-dir "$DATA" --seed "$SEED" --screen 540x960
) >"$WORK/window.out" 2>"$WORK/window.err" &
APP_PID=$!
track_pid "$APP_PID"
WINDOW="$(timeout "$TIMEOUT" xdotool search --sync --onlyvisible --name '^Honkaroo$' | head -n1)" ||
    { cat "$WORK/window.err" >&2; fail "no Honkaroo window within ${TIMEOUT}s"; }
wait_until "$TIMEOUT" "the window listens for a second copy" test -S "$DATA/honkaroo.socket"

# ---- a second scripted run refuses and changes nothing --------------------------------------
cat >"$WORK/add-bruh.script" <<'SCRIPT'
advance 6
tap StartView._btnMeme
advance 0.3
tap MemeContent._parentContents[0]
advance 0.5
tap PlayView._btnFavour
quit
SCRIPT
before="$(cat "$DATA/prefs.json")"
status=0
"$HONKAROO" --data-dir "$DATA" --headless --script "$WORK/add-bruh.script" >"$WORK/second.out" 2>"$WORK/second.err" ||
    status=$?
[ "$status" -eq 3 ] || { cat "$WORK/second.err" >&2; fail "the second scripted run ended with $status, not 3"; }
grep -q "^honkaroo: another copy (process $APP_PID) is running on the data folder $DATA" "$WORK/second.err" ||
    { cat "$WORK/second.err" >&2; fail "the second scripted run's message"; }
[ "$(cat "$DATA/prefs.json")" = "$before" ] || fail "the refused run changed prefs.json"
echo "second scripted run: $(cat "$WORK/second.err")"

# ---- a second windowed start raises the first -----------------------------------------------
# stacking: the top-level windows, bottom first, as the X server stacks them.
stacking() { xwininfo -root -children | sed -n 's/^ *\(0x[0-9a-f]*\) .*/\1/p' | tac; }
on_top() { [ "$(printf '%d' "$(stacking | tail -n1)")" -eq "$WINDOW" ]; }
xmessage -geometry 600x1000+0+0 "a window over the sound board" &
track_pid $!
not_on_top() { ! on_top; }
wait_until "$TIMEOUT" "the covering window was mapped over the sound board" not_on_top
status=0
(
    window_app_env
    exec timeout "$TIMEOUT" "$HONKAROO" --data-dir "$DATA"
) >"$WORK/raise.out" 2>"$WORK/raise.err" || status=$?
[ "$status" -eq 0 ] || { cat "$WORK/raise.err" >&2; fail "the second windowed start ended with $status, not 0"; }
grep -q "^honkaroo: already running on $DATA (process $APP_PID); raised its window" "$WORK/raise.err" ||
    { cat "$WORK/raise.err" >&2; fail "the second windowed start's message"; }
wait_until "$TIMEOUT" "the running window came to the front" on_top
[ "$(xdotool search --onlyvisible --name '^Honkaroo$' | wc -l)" -eq 1 ] || fail "a second window opened"
echo "second windowed start: $(cat "$WORK/raise.err")"

# ---- a heart tapped in the window is stored --------------------------------------------------
click() {
    # shellcheck disable=SC2086  # "X Y"
    xdotool mousemove --window "$WINDOW" $1
    sleep 0.2
    xdotool click 1
}
oof_stored() { stored_favourites shared | grep -qx 'Meme|Oof'; }
# The clicks wait for the start view: one that came during start-up could land on whatever
# stands where the heart will be.
wait_window_shows "$WINDOW" "$WORK/home.png" "$TIMEOUT" || fail "the window never showed the start view"
for attempt in 1 2 3; do
    click "$MEME_TAB"
    sleep 2
    click "$OOF"
    sleep 2
    click "$HEART"
    for ((i = 0; i < 50; i++)); do oof_stored && break 2; sleep 0.1; done
done
oof_stored || fail "the heart tapped in the window was not stored: $(stored_favourites shared | tr '\n' ,)"

# ---- SIGHUP: the quit steps run, then status 129 --------------------------------------------
kill -HUP "$APP_PID"
status=0
wait "$APP_PID" || status=$?
[ "$status" -eq 129 ] || { cat "$WORK/window.err" >&2; fail "the window ended with $status after SIGHUP, not 129"; }
"$HONKAROO" notifications --data-dir "$DATA" >"$WORK/listing.txt"
grep -q $'^daily_notify\t' "$WORK/listing.txt" || fail "no reminder stored after SIGHUP: $(cat "$WORK/listing.txt")"
grep -E '^(warning|error): ' "$WORK/window.err" && fail "the window logged warnings or errors"

# ---- once the window is gone, the scripted run goes through and keeps the window's heart ----
"$HONKAROO" --data-dir "$DATA" --headless --script "$WORK/add-bruh.script" >"$WORK/third.out" 2>"$WORK/third.err" ||
    { cat "$WORK/third.err" >&2; fail "the scripted run failed once the window had quit"; }
[ "$(stored_favourites shared | sort)" = "$(printf 'Meme|Bruh\nMeme|Oof')" ] ||
    fail "favourites lost: $(stored_favourites shared | tr '\n' ,)"
echo "single_copy: ok"
