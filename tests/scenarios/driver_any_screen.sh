# The pointer and key commands work whatever the app shows: on the loading overlay, the start
# view, the quit question that the back key opens there, a category overlay (which the back
# key closes) and the player,
# `tap-at` on the far corners and `key Escape down|up` never fail the script. Each screenshot
# is a PNG of exactly the screen size, and `--audio-out` leaves a stereo WAV as long as the run.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/screens_common.bash"

# The same pokes on every screen: both far corners, then the back key down and up.
poke() {
    local shot="$1"
    cat <<SCRIPT
tap-at 0 0
tap-at $((W - 1)) $((H - 1))
key Escape down
key Escape up
screenshot $WORK/$shot.png
print @screen
SCRIPT
}

for size in 540x960 720x1280; do
    IFS=x read -r W H <<<"$size"
    name="any-$size"
    seed_data "$name"
    run_script "$name" --screen "$size" --audio-out "$WORK/$name.wav" <<SCRIPT
advance 0.1
$(poke "$name-loading")
advance 6
$(poke "$name-start")
advance 0.5
$(poke "$name-quit-question")
print DialogExit
tap DialogExit[0][3]
advance 0.5
print DialogExit
tap StartView._btnHome
advance 0.4
tap HomeContent._parentContent[0]
advance 0.4
$(poke "$name-category")
advance 0.5
print MiniContent
tap HomeContent._parentContent[0]
advance 0.4
tap MiniContent._parentContent[0]
advance 0.5
$(poke "$name-player")
advance 0.5
print PlayView
print DialogExit
print @time
SCRIPT

    check "$name" "[(l['width'], l['height']) for l in lines if 'width' in l] == [($W, $H)] * 5" \
        "every screen reports ${W}x$H"
    check "$name" "lines[3]['activeInHierarchy'] and not lines[4].get('found', True)" \
        "the back key on the start view asks whether to quit, and No closes the question"
    check "$name" "not comp(lines[6], 'CanvasGroup')['blocksRaycasts']" \
        "the back key in an open category closes it (and asks nothing)"
    check "$name" "lines[8]['activeInHierarchy'] and not lines[9].get('found', True)" \
        "the player is reached, and the back key there asks nothing"
    for shot in loading start quit-question category player; do
        python3 - "$WORK/$name-$shot.png" "$W" "$H" <<'PY' || fail "$name-$shot.png is not a ${W}x$H PNG"
import struct, sys
data = open(sys.argv[1], "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n" and data[12:16] == b"IHDR", "not a PNG"
width, height = struct.unpack(">II", data[16:24])
sys.exit(0 if (width, height) == (int(sys.argv[2]), int(sys.argv[3])) else 1)
PY
    done
    seconds=$(python3 -c "
import json
print([json.loads(l) for l in open('$WORK/$name.out') if l.startswith('{')][-1]['unscaledTime'])")
    # The capture trails the clock by less than one period of 256 frames.
    wav_check "$WORK/$name.wav" "channels == 2 and abs(len(loud) / rate - $seconds) <= period" \
        "the capture is stereo and as long as the run"
done
echo "driver_any_screen: ok"
