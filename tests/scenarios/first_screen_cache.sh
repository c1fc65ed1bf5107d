# The first screen's pictures kept at their drawn size: a start keeps the loading overlay's
# glow and icon in the cache folder, the next start draws the same first frame from them, and
# a damaged copy, or a cache folder that cannot be made, changes neither the frame nor the
# start. A script run, which draws only for its screenshots, keeps none.
source "$(dirname "$0")/lib.sh"

DATA="$WORK/data"
# first_frame NAME: starts as the start-up benchmark does and takes the first overlay frame.
first_frame() {
    printf 'screenshot %s\n' "$WORK/$1.png" >"$WORK/$1.script"
    if ! env -u DISPLAY SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null "$HONKAROO" --bench 1 --headless --seed 7 \
        --data-dir "$DATA" --bench-script "$WORK/$1.script" >"$WORK/$1.out" 2>"$WORK/$1.err"; then
        cat "$WORK/$1.err" >&2
        fail "$1: the start failed"
    fi
}
same_frame() {
    cmp -s "$WORK/empty.png" "$WORK/$1.png" || fail "$1: the first frame differs from the one drawn without a cache"
}

first_frame empty
copies=$(find "$DATA/cache" -name '*.argb' | wc -l)
[ "$copies" = 2 ] || fail "the first start keeps the glow and the icon, found $copies copies"
first_frame full
same_frame full

# Every copy damaged near its end: not used, made anew.
for copy in "$DATA"/cache/*.argb; do
    python3 - "$copy" <<'PY'
import sys
data = bytearray(open(sys.argv[1], "rb").read())
data[-5] ^= 0x5A
open(sys.argv[1], "wb").write(data)
PY
done
first_frame damaged
same_frame damaged
first_frame remade
same_frame remade

rm -rf "$DATA/cache"
echo "not a folder" >"$DATA/cache"
first_frame blocked
same_frame blocked
rm -f "$DATA/cache"

run_script scripted --data-dir "$DATA" <<SCRIPT
advance 1
screenshot $WORK/scripted.png
SCRIPT
[ ! -e "$DATA/cache" ] || fail "a script run keeps no pictures: $(ls "$DATA/cache")"
echo "ok"
