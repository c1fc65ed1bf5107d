# Back from the player during a looping play: the sound and the pulse stop, the start view
# comes back on the tab that was current, and the banner shown by the player is hidden again.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/screens_common.bash"

seed_data back false
run_script back <<'SCRIPT'
advance 10
tap FullScreenAd._btnClose
advance 0.5
print BannerAd
tap StartView._btnMeme
advance 0.3
tap MemeContent._parentContents[2]
advance 0.5
print BannerAd
tap PlayView._toggleLoop
tap HandlePlay
advance 1.2
print PlayView._audio
print PlayView
print PlayView._rectIcon
tap PlayView._btnBack
advance 0.5
print /Canvas/Views/PlayView(Clone)
print /Canvas/Views/PlayView(Clone)/Safe/Body/StageBlock/Stage/IconHolder
print Camera
print StartView._memeContent
print StartView._iconMeme
print BannerAd
SCRIPT
check back "not lines[0].get('found', True) and lines[1].get('activeInHierarchy')" \
    "the banner is hidden on the start view and shown in the player"
check back "(comp(lines[2], 'AudioSource')['isPlaying'] and comp(lines[3], 'PlayView')['isloopPlaying']
and comp(lines[4], 'RectTransform')['scale'] != [1.0, 1.0, 1.0])" "a looping play pulses the icon"
check back "(not lines[5]['activeSelf'] and comp(lines[6], 'RectTransform')['scale'] == [1.0, 1.0, 1.0]
and not comp(lines[7], 'AudioSource')['isPlaying'])" "back stops the sound and the pulse"
check back "(lines[8]['activeSelf'] and comp(lines[8], 'CanvasGroup')['alpha'] == 1.0
and comp(lines[9], 'Image')['color'][2] < 0.5)" "the meme tab is shown again, its icon lit"
check back "not lines[10].get('found', True)" "and the banner is hidden"
echo "screens_back: ok"
