# The program starts, caps wide screens, keeps the screen awake, runs at 60 frames a second
# and shows its empty view.
source "$(dirname "$0")/lib.sh"

for size in 1440x3040:1080:2280 1081x2000:1080:1998 1080x1920:1080:1920 720x1280:720:1280; do
    IFS=: read -r screen width height <<<"$size"
    run_script "screen-$screen" --screen "$screen" <<'SCRIPT'
frames 1
print @screen
SCRIPT
    check "screen-$screen" "lines[0]['width'] == $width and lines[0]['height'] == $height" "$screen gives ${width}x$height"
    check "screen-$screen" "lines[0]['sleepTimeout'] == -1 and lines[0]['targetFrameRate'] == 60"
done

run_script empty-view <<SCRIPT
advance 0.3
print EmptyView
dump $WORK/dump.json
SCRIPT
check empty-view "lines[0]['activeInHierarchy'] and comp(lines[0], 'CanvasGroup')['alpha'] == 1.0" \
    "the empty view is shown and its fade has finished"
grep -q '"GameMgr"' "$WORK/dump.json" || fail "the dump holds no GameMgr"
grep -q '"Observer"' "$WORK/dump.json" || fail "the dump holds no Observer"
echo "spine: ok"
