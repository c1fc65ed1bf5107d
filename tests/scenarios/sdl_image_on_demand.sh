# SDL_image, and the JPEG, TIFF and WebP libraries it brings, are opened only when a picture
# needs them: a start-up to the start view opens none of them; the first screenshot opens
# SDL_image and writes a PNG.
source "$(dirname "$0")/lib.sh"

LD_DEBUG=files "$HONKAROO" --bench 30 --headless --seed 7 --data-dir "$WORK/data" >/dev/null 2>"$WORK/start.err" ||
    fail "--bench 30 failed: $(grep -v '^ *[0-9]*:' "$WORK/start.err")"
grep -q 'file=libSDL2-2.0.so.0' "$WORK/start.err" || fail "LD_DEBUG=files listed no library: the check sees nothing"
if grep -E 'file=lib(SDL2_image|jpeg|tiff|webp)' "$WORK/start.err"; then
    fail "the start-up opened the libraries above"
fi

printf 'advance 6\nscreenshot %s\n' "$WORK/home.png" >"$WORK/shot.script"
LD_DEBUG=files "$HONKAROO" --headless --seed 7 --data-dir "$WORK/data" --script "$WORK/shot.script" \
    >/dev/null 2>"$WORK/shot.err" || fail "the screenshot run failed: $(grep -v '^ *[0-9]*:' "$WORK/shot.err")"
grep -q 'file=libSDL2_image-2.0.so.0' "$WORK/shot.err" || fail "the screenshot did not open SDL_image"
python3 - "$WORK/home.png" <<'PY' || fail "the screenshot is not a 540x960 PNG"
import struct, sys
data = open(sys.argv[1], "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n" and data[12:16] == b"IHDR", "not a PNG"
assert struct.unpack(">II", data[16:24]) == (540, 960), struct.unpack(">II", data[16:24])
PY
