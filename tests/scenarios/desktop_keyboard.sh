# The whole road with the keyboard only, not one pointer event: Shift+Tab to the hot tab and
# Enter, Up to a sound and Enter, Space held plays it (the capture has sound while it is held
# and silence after), L turns the loop on, F marks the favourite, Backspace goes back, the
# favourites tab shows the sound, Ctrl+Q quits as closing the window does (the favourite is
# stored and the quit hooks ran).
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/screens_common.bash"

seed_data keys
run_script keys --audio-out "$WORK/keys.wav" <<'SCRIPT'
advance 6
key shift+Tab down
key shift+Tab up
key shift+Tab down
key shift+Tab up
key shift+Tab down
key shift+Tab up
print @focus
key Return down
key Return up
advance 0.4
print HotContent
key Up down
key Up up
print @focus
key Return down
key Return up
advance 0.6
print PlayView
print PlayView._title
advance 1
print @time
key Space down
advance 1.5
print PlayView._audio
print HandlePlay
key Space up
print @time
advance 1.5
print @time
print PlayView._audio
key l down
key l up
print PlayView._toggleLoop
key f down
key f up
print PlayView._iconFavour
key Backspace down
key Backspace up
advance 0.6
print StartView
key shift+Tab down
key shift+Tab up
key shift+Tab down
key shift+Tab up
print @focus
key Return down
key Return up
advance 0.5
print FavouristContent._parentContents[0]
key ctrl+q down
SCRIPT
check keys "lines[0]['name'] == 'Hot' and lines[0]['focusRing']" "Shift+Tab three times reaches the hot tab, with the ring"
check keys "lines[1]['activeInHierarchy']" "Enter opens the hot tab"
check keys "lines[2]['path'].startswith('/Canvas/Views/StartView(Clone)/Safe/Panels/Hot/')" "Up goes from the tab to a hot sound"
check keys "lines[3]['activeInHierarchy'] and comp(lines[4], 'Text')['text'] != ''" "Enter opens the focused sound in the player"
check keys "comp(lines[6], 'AudioSource')['isPlaying'] and comp(lines[7], 'Image')['sprite'] == 'Sprites/UI/stop'" \
    "Space held plays the sound, and the play button shows the stop symbol"
check keys "not comp(lines[10], 'AudioSource')['isPlaying']" "releasing Space stops it (the loop is off)"
check keys "comp(lines[11], 'Toggle')['isOn'] and comp(lines[12], 'Image')['sprite'] == 'Sprites/UI/heart_red'" "L turns the loop on, F marks the favourite"
check keys "lines[13]['activeInHierarchy'] and lines[14]['name'] == 'Favourites'" "Backspace goes back; Shift+Tab twice reaches the favourites tab"
check keys "lines[15]['activeInHierarchy']" "the favourites tab lists the sound"
held=$(python3 -c "
import json
t=[json.loads(l)['unscaledTime'] for l in open('$WORK/keys.out') if '\"unscaledTime\"' in l]
print(t[0], t[1], t[2])")
read -r before released after <<<"$held"
# The capture trails the game clock by up to one period, so times are read with that slack.
wav_check "$WORK/keys.wav" "audible($before - 0.5, $before - 1 / 60 - period) == 0 and audible($before + 0.1, $released) > 0.5 and audible($released + 0.3, $after) == 0" \
    "the capture is silent before Space, has sound while it is held and is silent after"
title=$(python3 -c "
import json
print(next(json.loads(l) for l in open('$WORK/keys.out') if '/StageBlock/Title' in l)['components'][1]['text'])")
[ "$(stored_favourites keys)" = "$(stored_favourites keys | cut -d'|' -f1)|$title" ] ||
    fail "the favourite stored is not the sound played: $(stored_favourites keys) / $title"
grep -q '^daily_notify	Honkaroo	' <("$HONKAROO" notifications --data-dir "$WORK/keys-data") ||
    fail "Ctrl+Q did not quit as closing the window does (no reminder scheduled)"
# The player's other keys: - and + step the volume (= is + without Shift), T goes through the
# timer options and wraps to Off, Alt+Left goes back like Backspace.
seed_data player
run_script player <<'SCRIPT'
advance 6
tap HomeContent._parentContent[0]
advance 0.3
tap MiniContent._parentContent[0]
advance 0.5
key - down
key - up
key - down
key - up
key = down
key = up
print PlayView._sliderVolume
key t down
key t up
key t down
key t up
print PlayView._dropTimer
print PlayView
key t down
key t up
key t down
key t up
key t down
key t up
key t down
key t up
key t down
key t up
print PlayView._dropTimer
key alt+Left down
key alt+Left up
advance 0.6
print PlayView
print StartView
SCRIPT
check player "abs(comp(lines[0], 'Slider')['value'] - 0.9) < 1e-6" "-, - and = leave the volume at 90 %"
check player "comp(lines[1], 'Dropdown')['value'] == 2 and comp(lines[2], 'PlayView')['_optionSelected'] == 2" \
    "T twice chooses the second delay (30 s)"
check player "comp(lines[3], 'Dropdown')['value'] == 0" "T goes round to Off after the last delay"
check player "lines[4].get('found') is False and lines[5]['activeInHierarchy']" "Alt+Left goes back to the start view"
# Enter on the focused play button is a click on it: with the loop on, it starts the loop,
# and a second Enter stops it, as two taps do.
seed_data enter
run_script enter <<'SCRIPT'
advance 6
tap HomeContent._parentContent[0]
advance 0.3
tap MiniContent._parentContent[0]
advance 0.5
key Tab down
key Tab up
key Tab down
key Tab up
key Tab down
key Tab up
key Tab down
key Tab up
print @focus
key l down
key l up
key Return down
key Return up
advance 1.5
print PlayView._audio
key Return down
key Return up
advance 0.5
print PlayView._audio
SCRIPT
check enter "lines[0]['path'].endswith('/ControlsBlock/Play/Button')" "Tab four times reaches the play button"
check enter "comp(lines[1], 'AudioSource')['isPlaying'] and not comp(lines[2], 'AudioSource')['isPlaying']" \
    "Enter on the play button starts the loop, a second Enter stops it"
echo "desktop_keyboard: ok"
