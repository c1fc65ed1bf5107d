# Search, keyboard only: Ctrl+F focuses the field, typing filters the packs and My sounds at
# once, the arrows move the mark, Return opens the marked sound in the player (as a tap does,
# through the interstitial gate) and it plays; "/" focuses the field too, and Escape clears the
# search and leaves the field without asking to quit; letters that arrive in the frame of the
# "/" are kept.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/screens_common.bash"

command -v ffmpeg >/dev/null || fail "ffmpeg is needed to make the test sounds (tools/setup.sh installs it)"
mkdir -p "$WORK/in"
ffmpeg -v error -f lavfi -i "sine=frequency=440:duration=1" -ac 2 -metadata title="Horn of Plenty" "$WORK/in/plenty.wav"
seed_data keys
"$HONKAROO" add --data-dir "$WORK/keys-data" "$WORK/in/plenty.wav" >/dev/null

run_script keys --audio-out "$WORK/keys.wav" <<'SCRIPT'
advance 6
key Left_Ctrl down
key f down
key f up
key Left_Ctrl up
print SearchBox._field
type hor
advance 0.1
print SearchBox
key Down down
key Down up
key Right down
key Right up
print SearchBox
key Return down
key Return up
advance 0.6
print PlayView._title
press HandlePlay
print @time
advance 0.5
release HandlePlay
print @time
tap PlayView._btnBack
advance 0.5
type /
type plenty
advance 0.1
print SearchBox
key Escape down
key Escape up
advance 0.3
print SearchBox
print SearchBox._results
print DialogExit
type /pl
print SearchBox
SCRIPT
check keys "comp(lines[0], 'InputField')['text'] == ''" "the field is empty when focused"
check keys "comp(lines[1], 'SearchBox')['_query'] == 'hor' and comp(lines[1], 'SearchBox')['_selected'] == 0" \
    "typing filters at once and marks the first result"
check keys "comp(lines[2], 'SearchBox')['_selected'] == 4" "Down moves a row (3 tiles), Right one"
check keys "comp(lines[3], 'Text')['text'] == 'Ship Horn'" "Return opens the marked result in the player"
read -r pressed released < <(python3 -c "
import json
t = [json.loads(l)['time'] for l in open('$WORK/keys.out') if l.startswith('{') and '\"time\"' in l]
print(t[0], t[1])")
wav_check "$WORK/keys.wav" "audible($pressed + 2 * period, $released) > 0.8" "the opened sound plays"
check keys "comp(lines[6], 'SearchBox')['_query'] == 'plenty'" "/ focuses the field (the / is not typed)"
check keys "comp(lines[7], 'SearchBox')['_query'] == '' and not lines[8]['activeSelf']" \
    "Escape clears the search and hides the results"
check keys "lines[9].get('found') is False or not lines[9]['activeInHierarchy']" "Escape in the field does not ask to quit"
check keys "comp(lines[10], 'SearchBox')['_query'] == 'pl'" \
    "letters typed in the frame of the / are the search's first letters"
echo "search: ok"
