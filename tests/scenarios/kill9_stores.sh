# kill -9 while the app stores favourites, again and again: a killed writer may leave its
# temporary file (.prefs.json.tmp-<pid>-<n>) behind, and the next start removes it, and only it,
# so no temporary file of ours is left; prefs.json always loads. (That every acknowledged write
# survives a kill is the save document's own kill loop, DataCrashTest.)
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/screens_common.bash"

KILLS="${KILLS:-40}"
{
    echo "advance 6"
    echo "tap StartView._btnMeme"
    echo "advance 0.3"
    echo "tap MemeContent._parentContents[0]"
    echo "advance 0.5"
    echo "print PlayView"
    for ((i = 0; i < 5000; i++)); do
        echo "tap PlayView._btnFavour"
    done
} >"$WORK/toggle.script"
printf 'frames 2\nquit\n' >"$WORK/start.script"

seed_data kill
DATA="$WORK/kill-data"
# Someone else's files that look a little like ours stay.
: >"$DATA/prefs.json.tmp-1-0"
: >"$DATA/.prefs.json.tmp-x-0"
seen=0
for ((round = 1; round <= KILLS; round++)); do
    "$HONKAROO" --headless --seed 7 --data-dir "$DATA" --script "$WORK/toggle.script" >"$WORK/toggle.out" 2>"$WORK/toggle.err" &
    pid=$!
    for ((i = 0; i < 1200; i++)); do
        grep -q '^{' "$WORK/toggle.out" 2>/dev/null && break
        kill -0 "$pid" 2>/dev/null || { cat "$WORK/toggle.err" >&2; fail "round $round: the run ended early"; }
        sleep 0.05
    done
    sleep "0.$((RANDOM % 300))"
    kill -KILL "$pid"
    wait "$pid" 2>/dev/null || true
    left="$(find "$DATA" -maxdepth 1 -name ".prefs.json.tmp-$pid-*" | wc -l)"
    seen=$((seen + left))
    "$HONKAROO" --headless --seed 7 --data-dir "$DATA" --script "$WORK/start.script" >/dev/null 2>"$WORK/start.err" ||
        { cat "$WORK/start.err" >&2; fail "round $round: the next start failed"; }
    ours="$(find "$DATA" -maxdepth 1 -name '.*.tmp-[0-9]*-[0-9]*')"
    [ -z "$ours" ] || fail "round $round: temporary files left after the next start: $ours"
    grep -q '^warning: ' "$WORK/start.err" && { cat "$WORK/start.err" >&2; fail "round $round: prefs.json did not load"; }
done
[ -e "$DATA/prefs.json.tmp-1-0" ] && [ -e "$DATA/.prefs.json.tmp-x-0" ] || fail "files not of our pattern were removed"
echo "kill9_stores: $KILLS kills, $seen temporary files left by killed writers, all removed at the next start"
