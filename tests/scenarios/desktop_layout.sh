# Any window size: on every screen of the app every named control is inside the window and no
# two of them overlap. A table of window sizes (portrait, landscape, square, the smallest
# window) times screens (home, an open category with Stop all showing, hot, the player idle,
# playing and counting down, the quit question, settings, a full-screen ad, the player under
# the banner). Each screen prints a
# marker line, then its controls; the rects are in screen pixels (a window wider than 1080
# pixels is drawn at 1080 across and scaled, so @screen gives the size the rects are in). A
# card and the buttons on it are not an overlap.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/screens_common.bash"

SV='/Canvas/Views/StartView(Clone)/Safe'
PV='/Canvas/Views/PlayView(Clone)/Safe'
TABS='print StartView._btnHome
print StartView._btnHot
print StartView._btnFavourist
print StartView._btnMeme'
PLAYER='print PlayView._btnBack
print PlayView._btnFavour
print PlayView._title
print HandlePlay
print PlayView._toggleLoop
print PlayView._dropTimer
print PlayView._btnVolumeDown
print PlayView._sliderVolume
print PlayView._btnVolumeUp
print PlayView._txtVolume
print /Canvas/Views/PlayView(Clone)/Safe/TopBar/Hotkey
print /Canvas/Views/PlayView(Clone)/Safe/Body/StageBlock/HotkeyRow/Text'

check_layout() {
    local name="$1"
    python3 - "$WORK/$name.out" <<'PY' || fail "$name: controls leave the window or overlap"
import json, sys
lines = [json.loads(l) for l in open(sys.argv[1]) if l.startswith("{")]
screen = next(l for l in lines if "width" in l)
W, H = screen["width"], screen["height"]
problems, screens, current = [], {}, None
for l in lines:
    if l.get("found") is False and l["address"].startswith("screen:"):
        current = l["address"][7:]
        screens[current] = []
    elif "components" in l and current:
        if not l["activeInHierarchy"]:
            problems.append(f"{current}: {l['path']} is not shown")
            continue
        rect = next(c for c in l["components"] if c["type"] == "RectTransform")["rect"]
        screens[current].append((l["path"].split("(Clone)/")[-1], rect))
    elif l.get("found") is False:
        problems.append(f"{current}: {l['address']} not found")
for screen_name, controls in screens.items():
    if len(controls) < 3:
        problems.append(f"{screen_name}: only {len(controls)} controls printed")
    for path, (x, y, w, h) in controls:
        if w <= 0 or h <= 0 or x < -0.5 or y < -0.5 or x + w > W + 0.5 or y + h > H + 0.5:
            problems.append(f"{screen_name}: {path} {[x, y, w, h]} is not inside the {W}x{H} window")
    for i, (pa, a) in enumerate(controls):
        for pb, b in controls[i + 1:]:
            if pa.startswith(pb + "/") or pb.startswith(pa + "/"):
                continue  # a card holds its buttons
            dx = min(a[0] + a[2], b[0] + b[2]) - max(a[0], b[0])
            dy = min(a[1] + a[3], b[1] + b[3]) - max(a[1], b[1])
            if dx > 0.5 and dy > 0.5:
                problems.append(f"{screen_name}: {pa} {a} overlaps {pb} {b}")
expected = {"home", "category", "hot", "player", "playing", "countdown", "quit", "settings", "ad", "banner", "mine"}
if set(screens) != expected:
    problems.append(f"screens {sorted(screens)}")
if problems:
    print(f"{W}x{H}:", *problems, sep="\n  ", file=sys.stderr)
sys.exit(1 if problems else 0)
PY
}

# One sound of the user's own, whose player has Rename and Remove.
python3 - "$WORK/mine.wav" <<'PY'
import math, struct, sys, wave
with wave.open(sys.argv[1], "wb") as w:
    w.setnchannels(1)
    w.setsampwidth(2)
    w.setframerate(44100)
    w.writeframes(b"".join(struct.pack("<h", int(8000 * math.sin(i * 0.05))) for i in range(22050)))
PY

for size in 540x960 720x1280 768x1024 960x960 1080x1620 1200x1920 1536x2048 1280x720 1920x1080 2560x1440 3840x2160 360x560; do
    # Without ads: the screens of the board.
    name="board-$size"
    seed_data "$name"
    run_script "$name" --screen "$size" <<SCRIPT
advance 6
print @screen
print screen:home
$TABS
print $SV/Header/Settings
print $SV/Header/Name
print $SV/Header/SearchField
$(for i in 0 1 2 3 4 5 6 7 8; do echo "print HomeContent._parentContent[$i]"; done)
tap HomeContent._parentContent[0]
advance 0.5
quick-tap MiniContent._parentContent[0]
advance 0.1
print screen:category
$TABS
print MiniContent._btnBack
print MiniContent._txtTitle
print $SV/Header/StopAll/Button
$(for i in 0 1 2 3 4 5 6 7; do echo "print MiniContent._parentContent[$i]"; done)
key ctrl+. down
key ctrl+. up
advance 0.1
tap MiniContent._btnBack
advance 0.5
tap StartView._btnHot
advance 0.5
print screen:hot
$TABS
print $SV/Panels/Hot/Column/Heading
print HotContent._parentContents[0]
print HotContent._parentContents[1]
print HotContent._parentContents[2]
tap HotContent._parentContents[0]
advance 0.6
print screen:player
$PLAYER
key Space down
advance 0.1
print screen:playing
$PLAYER
print $PV/TopBar/StopAll/Button
key Space up
key ctrl+. down
key ctrl+. up
advance 0.2
choose PlayView._dropTimer 6
advance 0.5
print screen:countdown
$PLAYER
print PlayView._tranTimeCout
tap PlayView._btnBack
advance 0.6
key Escape down
key Escape up
advance 0.5
print screen:quit
print DialogExit[0]
print DialogExit[0][3]
print DialogExit[0][4]
key Escape down
key Escape up
advance 0.5
tap $SV/Header/Settings
advance 0.5
print screen:settings
print DialogSetting[0]
print DialogSetting._toggleSound
print DialogSetting._toggleVibrate
print /Canvas/Dialogs/DialogSetting(Clone)/Panel/SoundOutput
print /Canvas/Dialogs/DialogSetting(Clone)/Panel/Close
SCRIPT
    # With ads: the app-open ad of the start, then the player over the banner.
    ads="ads-$size"
    seed_data "$ads" false
    run_script "$ads" --screen "$size" <<SCRIPT
advance 7.5
print @screen
print screen:ad
print FullScreenAd._btnClose
print FullScreenAd._imgCreative
print FullScreenAd._txtHeadline
advance 6
tap FullScreenAd._btnClose
advance 0.5
tap StartView._btnHot
advance 0.5
tap HotContent._parentContents[0]
advance 0.6
print screen:banner
$PLAYER
print BannerAd._rectStrip
SCRIPT
    cat "$WORK/$ads.out" >>"$WORK/$name.out"
    # The player of one of the user's own sounds.
    mine="mine-$size"
    seed_data "$mine"
    "$HONKAROO" add --data-dir "$WORK/$mine-data" "$WORK/mine.wav" >/dev/null || fail "$mine: honkaroo add failed"
    run_script "$mine" --screen "$size" <<SCRIPT
advance 6
tap HomeContent._parentContent[0]
advance 0.5
tap MiniContent._parentContent[0]
advance 0.6
print screen:mine
$PLAYER
print PlayView._btnRename
print PlayView._btnRemove
SCRIPT
    cat "$WORK/$mine.out" >>"$WORK/$name.out"
    check_layout "$name"
done

# At 1920x1080 the home grid shows every category at once, above the tab bar, without scrolling
# (the nine tiles are lines 9 to 17 of the run; the home tab is line 2).
check "board-1920x1080" "(len({comp(l, 'RectTransform')['rect'][1] for l in lines[9:18]}) == 1 and
all(comp(l, 'RectTransform')['rect'][1] + comp(l, 'RectTransform')['rect'][3] <= comp(lines[2], 'RectTransform')['rect'][1]
    for l in lines[9:18]))" "at 1920x1080 the nine categories are not all in view in one row"
echo "desktop_layout: ok"
