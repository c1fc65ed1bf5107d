# From launch to the start view: the loading overlay with its blinking label while the app
# waits up to 4 s for an app-open ad, the main scene behind it, then the start view; an
# app-open ad that is ready first is shown and the scene loads when it closes or a second
# after it was shown; coming back to the app shows an app-open ad only after a loss of focus.
source "$(dirname "$0")/lib.sh"

# No ad ever fills: the overlay holds the full 4 s, its label fading out and in on a 2 s
# half-period (out-quad each way), then "1.Main" (the only scene with a camera) comes in.
run_script no-ad <<'SCRIPT'
ads fill off
advance 1
print LoadingSceneMgr.loadingTxt
advance 1
print LoadingSceneMgr.uiObject
print LoadingSceneMgr.loadingTxt
advance 1
print LoadingSceneMgr.loadingTxt
advance 0.9
print LoadingSceneMgr.uiObject
print Camera
advance 0.3
print LoadingSceneMgr.uiObject
print Camera
advance 0.8
print StartView
SCRIPT
alpha="comp(lines[%d], 'CanvasGroup')['alpha']"
check no-ad "abs($(printf "$alpha" 0) - 0.25) < 0.03 and $(printf "$alpha" 2) < 0.01 and abs($(printf "$alpha" 3) - 0.25) < 0.03" \
    "the label blinks: 0.25 at 1 s, out at 2 s, 0.25 again at 3 s"
check no-ad "lines[1]['activeSelf'] and lines[2]['activeInHierarchy']" "the overlay and its label are up 2 s in"
check no-ad "lines[4]['activeSelf'] and lines[5].get('found') is False" "at 3.9 s the overlay still covers the boot scene"
check no-ad "not lines[6]['activeSelf'] and lines[7].get('found', True)" "by 4.2 s the main scene is in and the overlay gone"
check no-ad "lines[8]['activeInHierarchy'] and comp(lines[8], 'CanvasGroup')['alpha'] == 1.0" "by 5 s the start view is current"

# A house network that always fills, loads in 0.9 s and lets its ads be closed at once: the
# start-up app-open ad is ready, and shown, 1.2 s in.
mkdir -p "$WORK/assets/Ads"
source_assets="$(cd "$(dirname "$0")/../../assets" && pwd)"
for entry in "$source_assets"/*; do [ "$(basename "$entry")" = Ads ] || ln -s "$entry" "$WORK/assets/"; done
for entry in "$source_assets"/Ads/*; do
    [ "$(basename "$entry")" = AdNetwork.json ] || ln -s "$entry" "$WORK/assets/Ads/"
done
python3 - "$source_assets/Ads/AdNetwork.json" "$WORK/assets/Ads/AdNetwork.json" <<'PY'
import json, sys
config = json.load(open(sys.argv[1]))
config.update(fillRate=1.0, loadLatencySeconds=[0.9, 0.9], countdownSeconds=0)
json.dump(config, open(sys.argv[2], "w"), indent=2)
PY

# Left open, the ad does not hold the scene back past 2.2 s; closed at 1.5 s, the scene comes
# in at once.
run_script ad-open --assets "$WORK/assets" <<'SCRIPT'
advance 1.15
print FullScreenAd
advance 0.1
print FullScreenAd
advance 0.85
print Camera
advance 0.2
print Camera
print FullScreenAd
SCRIPT
check ad-open "lines[0].get('found') is False and lines[1]['activeInHierarchy']" "the app-open ad is shown at 1.2 s"
check ad-open "lines[2].get('found') is False and lines[3].get('found', True) and lines[4]['activeInHierarchy']" \
    "the scene loads behind the open ad at 2.2 s"
run_script ad-closed --assets "$WORK/assets" <<'SCRIPT'
advance 1.45
print Camera
tap FullScreenAd._btnClose
frames 1
print Camera
print @time
SCRIPT
check ad-closed "lines[0].get('found') is False and lines[1].get('found', True) and lines[2]['time'] < 1.6" \
    "closing the ad at 1.5 s brings the scene in then"

# Focus: with an app-open ad ready (reloaded after the start-up one was closed), a focus
# report without a loss before it shows nothing, as the one a window gets at launch does; a
# loss and a return show one; a second return without a loss shows none.
run_script focus --assets "$WORK/assets" <<'SCRIPT'
advance 1.45
tap FullScreenAd._btnClose
advance 2
focus true
advance 0.2
print FullScreenAd
focus false
advance 0.2
focus true
advance 0.2
print FullScreenAd
tap FullScreenAd._btnClose
advance 2
focus true
advance 0.2
print FullScreenAd
SCRIPT
shown="(lines[%d].get('activeInHierarchy') is True)"
check focus "not $(printf "$shown" 0)" "a first focus report shows no ad"
check focus "$(printf "$shown" 1)" "a return after a loss shows the ready ad"
check focus "not $(printf "$shown" 2)" "a second return without a loss shows none"
echo "start_up: ok"
