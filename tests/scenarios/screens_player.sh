# The player: a 60 s timer counts 01:00, 00:59 ... 00:00 and then plays on repeat with the
# loop switch off until one tap; holding plays and releasing stops; with loop on one tap keeps
# playing and the next stops it; option 0 cancels a countdown and another delay restarts it;
# what a user hears (--audio-out) is sound while held and silence from one audio period after
# the release.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/screens_common.bash"

OPEN_AIR_HORN='advance 6
tap HomeContent._parentContent[0]
advance 0.3
tap MiniContent._parentContent[0]
advance 0.5'

seed_data timer
run_script timer <<SCRIPT
$OPEN_AIR_HORN
choose PlayView._dropTimer 4
frames 1
print PlayView._txtTimeCount
print PlayView._tranTimeCout
advance 1
print PlayView._txtTimeCount
advance 58.5
print PlayView._txtTimeCount
print PlayView
advance 1
print PlayView._txtTimeCount
print PlayView
print PlayView._toggleLoop
print PlayView._dropTimer
print PlayView._audio
print PlayView._tranTimeCout
advance 2
print PlayView._audio
tap HandlePlay
print PlayView._audio
SCRIPT
check timer "comp(lines[0], 'Text')['text'] == '01:00'" "a 60 s timer starts at 01:00"
check timer "comp(lines[2], 'Text')['text'] == '00:59'" "one second later it shows 00:59"
check timer "comp(lines[3], 'Text')['text'] == '00:00' and comp(lines[4], 'PlayView')['_timer'] > 0" \
    "it counts down to 00:00 before it ends"
check timer "(comp(lines[5], 'Text')['text'] == '00:00' and comp(lines[6], 'PlayView')['_timer'] == -1
and comp(lines[6], 'PlayView')['_optionSelected'] == 0 and not comp(lines[6], 'PlayView')['isloopPlaying'])" \
    "at the end the timer is cleared"
check timer "not comp(lines[7], 'Toggle')['isOn'] and comp(lines[8], 'Dropdown')['value'] == 0" \
    "the loop switch and the timer choice read off"
check timer "comp(lines[9], 'AudioSource')['isPlaying'] and comp(lines[9], 'AudioSource')['loop']" \
    "the sound plays, repeating"
check timer "comp(lines[10], 'RectTransform')['scale'] == [0.0, 0.0, 0.0] and comp(lines[11], 'AudioSource')['isPlaying']" \
    "the countdown panel is gone and the sound still repeats"
check timer "not comp(lines[12], 'AudioSource')['isPlaying']" "one tap on the play button stops it"

seed_data playing
run_script playing <<SCRIPT
$OPEN_AIR_HORN
press HandlePlay
advance 1.5
print PlayView._audio
release HandlePlay
print PlayView._audio
tap PlayView._toggleLoop
tap HandlePlay
advance 1.5
print PlayView._audio
print PlayView
press HandlePlay
print PlayView._audio
release HandlePlay
print PlayView._audio
print PlayView
choose PlayView._dropTimer 2
advance 2
choose PlayView._dropTimer 0
advance 0.3
print PlayView
print PlayView._tranTimeCout
choose PlayView._dropTimer 1
advance 5
choose PlayView._dropTimer 2
advance 0.3
print PlayView
print PlayView._tranTimeCout
advance 29
print PlayView._audio
advance 1
print PlayView._audio
SCRIPT
check playing "comp(lines[0], 'AudioSource')['isPlaying'] and not comp(lines[1], 'AudioSource')['isPlaying']" \
    "holding plays (past the clip's end) and releasing stops"
check playing "comp(lines[2], 'AudioSource')['isPlaying'] and comp(lines[3], 'PlayView')['isloopPlaying']" \
    "with loop on, one tap keeps it playing"
check playing "(comp(lines[4], 'AudioSource')['isPlaying'] and not comp(lines[5], 'AudioSource')['isPlaying']
and not comp(lines[6], 'PlayView')['isloopPlaying'])" "the next press does nothing and its release stops it"
check playing "comp(lines[7], 'PlayView')['_timer'] == -1 and comp(lines[8], 'RectTransform')['scale'] == [0.0, 0.0, 0.0]" \
    "option 0 during a countdown cancels it and hides the panel"
check playing "(29.5 < comp(lines[9], 'PlayView')['_timer'] < 30 and comp(lines[9], 'PlayView')['_optionSelected'] == 2
and comp(lines[10], 'RectTransform')['scale'] == [1.0, 1.0, 1.0])" "another delay restarts the countdown, panel shown"
check playing "not comp(lines[11], 'AudioSource')['isPlaying'] and comp(lines[12], 'AudioSource')['isPlaying']" \
    "the new delay, not the old one, starts the sound"

# What a user hears: sound from the press on, silence within one period of the release.
seed_data heard
run_script heard --audio-out "$WORK/heard.wav" <<SCRIPT
$OPEN_AIR_HORN
advance 0.5
press HandlePlay
print @time
advance 1.5
release HandlePlay
print @time
advance 1
SCRIPT
read -r pressed released < <(python3 -c "
import json
t = [json.loads(l)['time'] for l in open('$WORK/heard.out') if l.startswith('{')]
print(t[0], t[1])")
# The capture trails the game clock by up to one period, so times are read with that slack.
wav_check "$WORK/heard.wav" "audible(0, $pressed - 1 / 60 - period) == 0" "silence before the press"
wav_check "$WORK/heard.wav" "first_sound(0) <= $pressed + 2 * period" "sound within two periods of the press"
wav_check "$WORK/heard.wav" "audible($pressed, $released) > 0.8" "sound while held"
wav_check "$WORK/heard.wav" "audible($released + period, $released + 1) == 0" "silence from one period after the release"
echo "screens_player: ok"
