# The JSON-lines logs on a full disk: each record is written whole or not at all, so every line
# of analytics.jsonl and attribution.jsonl parses, and once there is room again the next records
# follow on. A torn last line from an earlier run is cut off before the next record. At 8 MiB a
# log moves to <name>.1 and a new one starts with the newest records.
#
# The disk is a small tmpfs when this runs as root and may mount one (a real ENOSPC); otherwise
# a file size limit (ulimit -f, EFBIG) stands in for it.
source "$(dirname "$0")/lib.sh"

# One impression a cycle, in both logs: an app-open ad on every return to the app, closed.
{
    echo "advance 8"
    echo "tap FullScreenAd._btnClose"
    for ((i = 0; i < ${CYCLES:-12}; i++)); do
        printf 'advance 6\nfocus false\nadvance 0.5\nfocus true\nadvance 6\ntap FullScreenAd._btnClose\n'
    done
} >"$WORK/ads.script"

# run NAME DATA [LIMIT_KB]: the ads script on DATA, under a file size limit when given.
run() {
    local name="$1" data="$2" limit="${3:-unlimited}"
    (
        trap '' XFSZ
        ulimit -f "$limit"
        exec "$HONKAROO" --headless --seed 5 --data-dir "$data" --script "$WORK/ads.script"
    ) >"$WORK/$name.out" 2>"$WORK/$name.err" || { cat "$WORK/$name.err" >&2; fail "$name: the run failed"; }
}

# whole_lines DATA: every line of both logs parses and each file ends with a newline; prints
# the number of lines of each.
whole_lines() {
    python3 - "$1" <<'PY' || fail "a log holds a line that does not parse"
import json, os, sys
counts = []
for name in ("analytics.jsonl", "attribution.jsonl"):
    path = os.path.join(sys.argv[1], name)
    raw = open(path, "rb").read() if os.path.exists(path) else b""
    if raw and not raw.endswith(b"\n"):
        sys.exit(print(f"{name} ends in a partial line: {raw[-80:]!r}", file=sys.stderr) or 1)
    for number, line in enumerate(raw.decode().splitlines(), 1):
        try:
            json.loads(line)
        except ValueError as error:
            sys.exit(print(f"{name}:{number}: {error}: {line[:120]}", file=sys.stderr) or 1)
    counts.append(str(len(raw.splitlines())))
print(" ".join(counts))
PY
}

# ---- a full disk ------------------------------------------------------------------------------
DISK="$WORK/disk"
mkdir -p "$DISK"
limit=unlimited
if [ "$(id -u)" -eq 0 ] && mount -t tmpfs -o size=256k tmpfs "$DISK" 2>/dev/null; then
    trap 'status=$?; umount "$DISK" 2>/dev/null; rm -rf "$WORK"; exit $status' EXIT
    how="a 256 KiB tmpfs"
else
    limit=4  # KiB a file
    how="a file size limit of 4 KiB"
fi
mkdir -p "$DISK/data"
# Both logs a little short of a full page (of 4 KiB, the tmpfs's unit): the next records cross
# into a page that is not there, so the write that fills the page stops short.
for log in analytics attribution; do
    python3 - "$DISK/data/$log.jsonl" <<'PY'
import sys
with open(sys.argv[1], "w") as out:
    while out.tell() < 4096 - 300:
        out.write('{"event": "earlier", "params": []}\n')
PY
done
if [ "$limit" = unlimited ]; then
    cat /dev/zero >"$DISK/filler" 2>/dev/null || true  # until the disk is full
fi
run full "$DISK/data" "$limit"
lost="$(grep -c 'the event is lost\|the record is lost' "$WORK/full.err" || true)"
[ "$lost" -gt 0 ] || fail "the disk never filled ($how): nothing was lost"
counts="$(whole_lines "$DISK/data")"
echo "full disk ($how): $lost records refused; lines kept (analytics attribution): $counts"

# Room again: the records follow on, whole.
rm -f "$DISK/filler"
run room "$DISK/data"
after="$(whole_lines "$DISK/data")"
read -r a1 b1 <<<"$counts"
read -r a2 b2 <<<"$after"
[ "$a2" -gt "$a1" ] && [ "$b2" -gt "$b1" ] || fail "no records followed once there was room: $counts -> $after"
grep -q 'is lost' "$WORK/room.err" && fail "records lost with room on the disk"
echo "room again: lines $after"

# ---- a torn last line ----------------------------------------------------------------------
mkdir -p "$WORK/torn"
printf '{"event": "earlier", "params": []}\n{"event": "ad_impre' >"$WORK/torn/analytics.jsonl"
CYCLES=1 run torn "$WORK/torn"
whole_lines "$WORK/torn" >/dev/null
head -n1 "$WORK/torn/analytics.jsonl" | grep -q '"earlier"' || fail "the whole line before the torn one was lost"
echo "torn line: cut off, $(wc -l <"$WORK/torn/analytics.jsonl") whole lines"

# ---- rotation at 8 MiB ---------------------------------------------------------------------
mkdir -p "$WORK/rotate"
python3 - "$WORK/rotate/analytics.jsonl" <<'PY'
import sys
with open(sys.argv[1], "w") as out:
    n = 0
    while out.tell() < 8 * 1024 * 1024 - 120:
        out.write('{"event": "seed", "params": [["n", %d]]}\n' % n)
        n += 1
PY
cp "$WORK/rotate/analytics.jsonl" "$WORK/seeded.jsonl"
run rotate "$WORK/rotate"
cmp -s "$WORK/rotate/analytics.jsonl.1" "$WORK/seeded.jsonl" || fail "the rotated file is not the earlier log"
whole_lines "$WORK/rotate" >/dev/null
python3 - "$WORK/rotate/analytics.jsonl" <<'PY' || fail "the new log does not hold the newest records alone"
import json, sys
events = [json.loads(line)["event"] for line in open(sys.argv[1])]
sys.exit(0 if events and set(events) == {"ad_impression"} else 1)
PY
echo "rotation: analytics.jsonl.1 holds the $(wc -l <"$WORK/seeded.jsonl") earlier lines, analytics.jsonl the $(wc -l <"$WORK/rotate/analytics.jsonl") newest"
echo "full_disk: ok"
