# `honkaroo notifications` only reads: on a missing data folder it creates nothing; an unreadable
# notifications.json (broken JSON, a folder, a FIFO, 50,000 levels deep) is reported naming the file, with status 1,
# and left exactly where and as it was; nothing blocks.
source "$(dirname "$0")/lib.sh"

listing() {
    local status=0
    timeout 60 "$HONKAROO" notifications --data-dir "$1" >"$WORK/listing.out" 2>"$WORK/listing.err" || status=$?
    [ "$status" -ne 124 ] || fail "the listing of $1 hung"
    echo "$status"
}

[ "$(listing "$WORK/nowhere/honkaroo")" -eq 0 ] || fail "a missing folder: $(cat "$WORK/listing.err")"
[ "$(cat "$WORK/listing.out")" = "no notifications scheduled" ] || fail "a missing folder lists: $(cat "$WORK/listing.out")"
[ ! -e "$WORK/nowhere" ] || fail "the listing created $(find "$WORK/nowhere")"

mkdir -p "$WORK/broken" "$WORK/folder/notifications.json" "$WORK/fifo"
printf '{"channels": [' >"$WORK/broken/notifications.json"
mkfifo "$WORK/fifo/notifications.json"
mkdir -p "$WORK/deep"
python3 -c 'import sys; open(sys.argv[1], "w").write("[" * 50000 + "]" * 50000)' "$WORK/deep/notifications.json"
for name in broken folder fifo deep; do
    before="$(ls -la --time-style=+%s.%N "$WORK/$name")"
    status="$(listing "$WORK/$name")"
    [ "$status" -eq 1 ] || fail "$name: status $status, not 1"
    grep -q "^honkaroo notifications: $WORK/$name/notifications.json could not be read (.*); it was left as it is" \
        "$WORK/listing.err" || { cat "$WORK/listing.err" >&2; fail "$name: the message"; }
    [ "$(ls -la --time-style=+%s.%N "$WORK/$name")" = "$before" ] || fail "$name: the folder changed"
    echo "$name: $(cat "$WORK/listing.err")"
done
[ "$(cat "$WORK/broken/notifications.json")" = '{"channels": [' ] || fail "the broken file changed"
echo "read_only_listing: ok"
