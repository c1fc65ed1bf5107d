# Several sounds at once, headless and sample-exact: two hotkeys pressed 100 ms apart with
# "Let sounds overlap" on give the sum of each sound alone; with it off (the default) the
# second replaces the first from the frame that takes it; Stop all (Ctrl+.) leaves silence
# from the next audio period; the Stop all button of the player shows only while a sound
# plays and silences it, and Stop all cancels the player's timer; hotkeys play at the player's
# volume (the stored one, or the slider's while the player is open).
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/voice_common.bash"

HOTKEYS='"Hotkeys": {"ctrl+1": "play:Air Horns|Air Horn", "ctrl+2": "play:Animals|Dog Bark"}'

# render NAME PREFS FIRST SECOND [AFTER]: with PREFS (more members of prefs.json) presses FIRST at
# 0.5 s and SECOND six frames (100 ms) later (a chord bound to nothing stands for no press), then
# AFTER (driver lines), into $WORK/NAME.wav. Each `key` runs a frame.
render() {
    voice_prefs "$1" "{$HOTKEYS, $2}"
    run_script "$1" --audio-out "$WORK/$1.wav" <<SCRIPT
advance 0.5
key $3 down
frames 5
key $4 down
${5:-advance 1.2}
print BoardVoices
SCRIPT
}
render first '"SoundsOverlap": 0' ctrl+1 ctrl+9
render second '"SoundsOverlap": 0' ctrl+9 ctrl+2
render on '"SoundsOverlap": 1' ctrl+1 ctrl+2
render off '"SoundsOverlap": 0' ctrl+1 ctrl+2
render stop '"SoundsOverlap": 1' ctrl+1 ctrl+2 "$(printf 'advance 0.2\nkey ctrl+. down\nadvance 0.5')"
# The player's volume, stored at one half and no player opened: a hotkey's sound plays at it.
render half '"Volume": 0.5' ctrl+1 ctrl+9

check on "comp(lines[0], 'BoardVoices')['started'] == 2 and comp(lines[0], 'BoardVoices')['voices'] == 2" \
    "overlap on: two sounds on two voices"
check off "comp(lines[0], 'BoardVoices')['started'] == 2 and comp(lines[0], 'BoardVoices')['voices'] == 1" \
    "overlap off: one voice, replaced"

python3 - "$WORK" "$(dirname "$0")" <<'PY' || fail "the captures do not add up (see above)"
import sys
sys.path.insert(0, sys.argv[2])
from audio_match import read_wav, RATE
work = sys.argv[1]
first, second, on, off, stop, half = (read_wav(f"{work}/{n}.wav") for n in ("first", "second", "on", "off", "stop", "half"))
n = min(map(len, (first, second, on, off, stop, half)))
def onset(s):
    return next(i for i, x in enumerate(s) if abs(x) > 1e-6)
t1, t2 = onset(first), onset(second)
assert 0.09 * RATE < t2 - t1 < 0.11 * RATE, f"the presses are {(t2 - t1) / RATE:.3f}s apart"
both = max(abs(on[i] - first[i] - second[i]) for i in range(n))
assert both < 1e-4, f"overlap on is not the sum of both sounds (max error {both})"
assert max(abs(first[i]) for i in range(t2, t2 + RATE // 10)) > 0.05, "the first sound is over before the second starts"
before = max(abs(off[i] - first[i]) for i in range(t2))
after = max(abs(off[i] - second[i]) for i in range(t2, n))
assert before < 1e-4 and after < 1e-4, f"overlap off: before the second {before}, after {after}"
# Stop all: the capture is the overlap until the stop, then silent from the next period on.
cut = next(i for i in range(n) if abs(stop[i] - on[i]) > 1e-4)
loud = max(abs(x) for x in stop[cut - RATE // 20:cut])
rest = max(abs(x) for x in stop[cut + 256:])
assert loud > 0.05, f"nothing played before Stop all (peak {loud})"
assert rest == 0, f"Stop all left sound after one period (peak {rest})"
# OpenAL's gain is linear: at volume 0.5 each sample is half the full-volume one.
halved = max(abs(half[i] - 0.5 * first[i]) for i in range(n))
assert max(abs(x) for x in first[:n]) > 0.05, "nothing heard at full volume"
assert halved < 1e-4, f"at volume 0.5 the hotkey's sound is not half the full one (max error {halved})"
print(f"voice_overlap: presses {(t2 - t1) / RATE * 1000:.0f} ms apart, sum error {both:.1e}, silent {256} frames after the stop")
PY

# The player's Stop all button: hidden while nothing plays, shown once a hotkey plays, and a
# tap silences everything.
voice_prefs button "{$HOTKEYS, \"SoundsOverlap\": 1}"
run_script button --audio-out "$WORK/button.wav" <<SCRIPT
$HOT_PLAYER
print /Canvas/Views/PlayView(Clone)/Safe/TopBar/StopAll/Button
key ctrl+1 down
key ctrl+2 down
advance 0.1
print /Canvas/Views/PlayView(Clone)/Safe/TopBar/StopAll/Button
tap /Canvas/Views/PlayView(Clone)/Safe/TopBar/StopAll/Button
advance 0.1
print BoardVoices
print /Canvas/Views/PlayView(Clone)/Safe/TopBar/StopAll/Button
SCRIPT
check button "lines[0]['activeSelf'] is False and lines[1]['activeSelf'] is True" "the button shows only while a sound plays"
check button "comp(lines[2], 'BoardVoices')['playing'] == 0 and lines[3]['activeSelf'] is False" \
    "a tap on Stop all silences every sound"
level="$(python3 "$MATCH" level "$WORK/button.wav" -0.05 0)"
above 0.0001 "$level" || fail "sound after the Stop all tap (peak $level)"

# Stop all also cancels the player's timer: set to 15 s (T) and stopped a second later, the
# sound never starts; the same run without the stop plays it when the timer ends.
timer_run() {
    run_script "$1" --audio-out "$WORK/$1.wav" <<SCRIPT
$HOT_PLAYER
key t down
key t up
print PlayView._dropTimer
advance 1
$2
print PlayView._dropTimer
print PlayView
advance 16
print PlayView._audio
SCRIPT
}
timer_run timerkept ""
timer_run timerstop "$(printf 'key ctrl+. down\nkey ctrl+. up')"
check timerkept "comp(lines[0], 'Dropdown')['value'] == 1 and comp(lines[3], 'AudioSource')['isPlaying']" \
    "without Stop all the 15 s timer plays the sound"
check timerstop "comp(lines[1], 'Dropdown')['value'] == 0 and comp(lines[2], 'PlayView')['_timer'] == -1" \
    "Stop all turns the timer off"
check timerstop "not comp(lines[3], 'AudioSource')['isPlaying']" "the sound starts after Stop all"
level="$(python3 "$MATCH" level "$WORK/timerkept.wav" -15 0)"
above "$level" 0.05 || fail "nothing heard when the timer ended (peak $level)"
level="$(python3 "$MATCH" level "$WORK/timerstop.wav" -15 0)"
above 0.0001 "$level" || fail "sound after Stop all cancelled the timer (peak $level)"
echo "voice_overlap: Stop all cancels the player's timer"

# With the player open its slider sets a hotkey's volume, also while the sound plays: five
# steps down (to 0.5) before the press, two more (to 0.3) while it plays, against the same
# presses of the volume-up key, which stays at full volume.
slider_run() {
    local steps="key $2 down
key $2 up"
    voice_prefs "$1" "{$HOTKEYS}"
    run_script "$1" --audio-out "$WORK/$1.wav" <<SCRIPT
$HOT_PLAYER
$steps
$steps
$steps
$steps
$steps
key ctrl+1 down
key ctrl+1 up
advance 0.4
$steps
$steps
advance 0.6
print PlayView._sliderVolume
SCRIPT
}
slider_run sliderfull =
slider_run sliderdown -
check sliderfull "comp(lines[0], 'Slider')['value'] == 1" "the volume-up key stays at full volume"
check sliderdown "abs(comp(lines[0], 'Slider')['value'] - 0.3) < 1e-6" "seven steps down leave 0.3"
python3 - "$WORK" "$(dirname "$0")" <<'PY' || fail "the slider does not set the hotkey's volume (see above)"
import sys
sys.path.insert(0, sys.argv[2])
from audio_match import read_wav, RATE
full, down = (read_wav(f"{sys.argv[1]}/{n}.wav") for n in ("sliderfull", "sliderdown"))
n = min(len(full), len(down))
start = next(i for i in range(n) if abs(full[i] - down[i]) > 1e-6)
for name, lo, hi, gain in (("set before the press", 0.0, 0.35, 0.5), ("moved while it plays", 0.5, 0.9, 0.3)):
    span = range(start + int(lo * RATE), min(n, start + int(hi * RATE)))
    peak = max(abs(full[i]) for i in span)
    error = max(abs(down[i] - gain * full[i]) for i in span)
    assert peak > 0.05, f"{name}: nothing heard at full volume (peak {peak})"
    assert error < 1e-4, f"{name}: not {gain} of the full volume (max error {error})"
print("voice_overlap: the player's slider sets a hotkey's volume")
PY

# Quick play: a Shift+click (the driver's quick-tap) on a sound's tile plays it without opening
# the player, on a free voice with overlap on; one on a button that is no sound does nothing.
voice_prefs quick '{"SoundsOverlap": 1}'
run_script quick <<'SCRIPT'
ads fill off
advance 6
tap StartView._btnHot
advance 0.5
quick-tap HotContent._parentContents[0]
quick-tap HotContent._parentContents[1]
advance 0.1
print BoardVoices
print PlayView
quick-tap StartView._btnMeme
print BoardVoices
SCRIPT
check quick "comp(lines[0], 'BoardVoices')['playing'] == 2 and comp(lines[0], 'QuickPlay')['played'] == 2" \
    "two quick plays are heard together"
check quick "lines[1] == {'address': 'PlayView', 'found': False}" "a quick play does not open the player"
check quick "comp(lines[2], 'QuickPlay')['played'] == 2" "a quick click on a button that is no sound plays nothing"
echo "voice_overlap: quick play on two tiles"

# One of My sounds plays from a quick click too: its file is decoded when clicked.
voice_prefs quickmine '{"SoundsOverlap": 1}'
python3 - "$WORK/mine.wav" <<'PY'
import math, struct, sys, wave
with wave.open(sys.argv[1], "wb") as w:
    w.setnchannels(1)
    w.setsampwidth(2)
    w.setframerate(44100)
    w.writeframes(b"".join(struct.pack("<h", int(8000 * math.sin(i * 0.05))) for i in range(44100)))
PY
"$HONKAROO" add --data-dir "$WORK/quickmine-data" "$WORK/mine.wav" >/dev/null || fail "honkaroo add failed"
run_script quickmine <<'SCRIPT'
ads fill off
advance 6
tap HomeContent._parentContent[0]
advance 0.5
print MiniContent._txtTitle
quick-tap MiniContent._parentContent[0]
advance 0.1
print BoardVoices
SCRIPT
check quickmine "comp(lines[0], 'Text')['text'] == 'My sounds' and comp(lines[1], 'QuickPlay')['played'] == 1 and comp(lines[1], 'BoardVoices')['playing'] == 1" \
    "a quick click on one of My sounds plays it"
echo "voice_overlap: quick play of one of My sounds"

# The start view's header has Stop all too, for sounds fired while no player is open.
voice_prefs header "{$HOTKEYS}"
run_script header <<'SCRIPT'
ads fill off
advance 6
print /Canvas/Views/StartView(Clone)/Safe/Header/StopAll/Button
key ctrl+1 down
advance 0.1
print /Canvas/Views/StartView(Clone)/Safe/Header/StopAll/Button
tap /Canvas/Views/StartView(Clone)/Safe/Header/StopAll/Button
advance 0.1
print BoardVoices
SCRIPT
check header "lines[0]['activeSelf'] is False and lines[1]['activeSelf'] is True and comp(lines[2], 'BoardVoices')['playing'] == 0" \
    "the start view's Stop all shows while a sound plays and silences it"
