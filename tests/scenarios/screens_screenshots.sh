# Screenshots of every screen at 540x960 and at 1080x2280 with a notch and a gesture bar: each
# tab, the category overlay, the player idle, playing (mid-pulse) and counting down. Each file
# must be exactly the screen's size and hold a real picture. With HONKAROO_SCREENSHOTS=DIR set,
# the pictures are kept there.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/screens_common.bash"

shots() {
    local out="$1"
    cat <<SCRIPT
advance 6
screenshot $out/home.png
tap StartView._btnHot
advance 0.4
screenshot $out/hot.png
tap StartView._btnMeme
advance 0.4
screenshot $out/meme.png
tap StartView._btnFavourist
advance 0.4
screenshot $out/favourites.png
tap StartView._btnHome
advance 0.4
tap HomeContent._parentContent[3]
advance 0.4
screenshot $out/category.png
tap MiniContent._parentContent[2]
advance 0.5
screenshot $out/player.png
press HandlePlay
advance 0.2
screenshot $out/player_playing.png
release HandlePlay
advance 0.3
tap PlayView._toggleLoop
choose PlayView._dropTimer 6
advance 2.2
screenshot $out/player_countdown.png
SCRIPT
}

FAVOURITES='["Meme|Bruh", "Air Horns|Air Horn", "Animals|Cat Meow", "Cartoon|Boing", "Voices|Beep Boop", "Meme|Level Up"]'
for size in 540x960: 1080x2280:0,96,1080,2124; do
    IFS=: read -r screen safe <<<"$size"
    mkdir -p "$WORK/$screen" "$WORK/$screen-empty"
    flags=(--screen "$screen")
    [ -n "$safe" ] && flags+=(--safe-area "$safe")
    seed_data "shots-$screen" true "$FAVOURITES"
    shots "$WORK/$screen" | run_script "shots-$screen" "${flags[@]}"
    seed_data "empty-$screen"
    printf 'advance 6\ntap StartView._btnFavourist\nadvance 0.4\nscreenshot %s/favourites_empty.png\n' "$WORK/$screen" |
        run_script "empty-$screen" "${flags[@]}"
    IFS=x read -r width height <<<"$screen"
    for png in "$WORK/$screen"/*.png; do
        python3 - "$png" "$width" "$height" <<'PY' || fail "$png"
import struct, sys
data = open(sys.argv[1], "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
w, h = struct.unpack(">II", data[16:24])
assert (w, h) == (int(sys.argv[2]), int(sys.argv[3])), f"{w}x{h}, not the screen's size"
assert len(data) > 20000, "too small to be a real frame"
PY
    done
    [ "$(ls "$WORK/$screen"/*.png | wc -l)" -eq 9 ] || fail "$screen: not every screenshot was taken"
    if [ -n "${HONKAROO_SCREENSHOTS:-}" ]; then
        mkdir -p "$HONKAROO_SCREENSHOTS"
        for png in "$WORK/$screen"/*.png; do cp "$png" "$HONKAROO_SCREENSHOTS/${screen}_$(basename "$png")"; done
    fi
done
echo "screens_screenshots: ok"
