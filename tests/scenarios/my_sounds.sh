# My sounds: a WAV, an MP3, a FLAC and an Opus file and a text file named .mp3, dropped onto the
# window together, give four sounds first on the home list and one floating message naming the
# text file; each plays with sound in the capture; the originals are untouched. After a
# restart the four are there and a favourite among them is kept; a rename (the favourite
# follows) and a remove (undone once, then for good) survive the next restart. What is heard
# is at the pack's loudness. `honkaroo add`
# prints a line a file and exits 1 for the text file. The test files are made here with ffmpeg.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/screens_common.bash"

command -v ffmpeg >/dev/null || fail "ffmpeg is needed to make the test sounds (tools/setup.sh installs it)"
IN="$WORK/in"
mkdir -p "$IN"
tone() { ffmpeg -v error -f lavfi -i "sine=frequency=$1:duration=1.2" -ac 2 "${@:2}"; }
tone 330 "$IN/Kazoo_Solo.wav"
tone 440 -metadata title="Café Bell" "$IN/bell.mp3"
tone 550 -metadata title="Big Gong" "$IN/gong.flac"
tone 660 -c:a libopus "$IN/whistle.opus"
printf 'milk, eggs, a kazoo\n' >"$IN/notes.mp3"
before="$(cd "$IN" && sha256sum ./* && ls -l --time-style=+%s .)"

seed_data app
DATA=(--data-dir "$WORK/app-data")

# The titles of the tiles the My sounds list shows, from a dump.
my_sounds_titles() {
    python3 - "$1" <<'PY'
import json, sys
def walk(node):
    yield node
    for child in node.get("children", []):
        yield from walk(child)
roots = json.load(open(sys.argv[1]))
roots = roots if isinstance(roots, list) else roots.get("roots", roots.get("objects", [roots]))
for root in roots:
    for node in walk(root):
        if node.get("path", "").endswith("/Home/Category/Column/Sounds/Content"):
            for tile in node.get("children", []):
                if tile.get("activeSelf"):
                    title = next(c for c in tile["children"] if c["name"] == "Title")
                    print(next(c for c in title["components"] if c["type"] == "Text")["text"])
PY
}

PLAY_EACH=""
for i in 0 1 2 3; do
    PLAY_EACH+="tap MiniContent._parentContent[$i]
advance 0.5
print PlayView._title
press HandlePlay
print @time
advance 0.6
release HandlePlay
print @time
advance 0.3
tap PlayView._btnBack
advance 0.5
"
done

run_script drop "${DATA[@]}" --audio-out "$WORK/drop.wav" <<SCRIPT
advance 6
drop $IN/Kazoo_Solo.wav $IN/bell.mp3 $IN/gong.flac $IN/whistle.opus $IN/notes.mp3
print Toast._label
advance 0.5
print Toast._label
tap HomeContent._parentContent[0]
advance 0.5
dump $WORK/drop-list.json
$PLAY_EACH
tap MiniContent._parentContent[0]
advance 0.5
tap PlayView._btnFavour
tap PlayView._btnBack
advance 0.5
quit
SCRIPT
check drop "comp(lines[0], 'Text')['text'].startswith('Adding sounds')" "a progress message while the files come in"
check drop "comp(lines[1], 'Text')['text'] == 'Added 4 sounds to My sounds\nNot added: notes.mp3: not a sound file (WAV, FLAC, Ogg Vorbis, Opus or MP3)'" \
    "one message: four added, the text file named with the reason"
[ "$(my_sounds_titles "$WORK/drop-list.json" | tr '\n' ',')" = "Kazoo Solo,Café Bell,Big Gong,whistle," ] ||
    fail "My sounds after the drop: $(my_sounds_titles "$WORK/drop-list.json" | tr '\n' ',')"
check drop "[comp(l, 'Text')['text'] for l in lines[2::3]] == ['Kazoo Solo', 'Café Bell', 'Big Gong', 'whistle']" \
    "each tile opens its own sound"
for n in 0 1 2 3; do
    read -r pressed released < <(python3 -c "
import json
t = [json.loads(l)['time'] for l in open('$WORK/drop.out') if l.startswith('{') and '\"time\"' in l]
print(t[2 * $n], t[2 * $n + 1])")
    wav_check "$WORK/drop.wav" "audible($pressed + 2 * period, $released) > 0.8" "sound $n plays while held"
    # What was heard, measured by ffmpeg's EBU R128 meter: the pack's -16 LUFS within 2 LU
    # (the tones were made at about -22 LUFS).
    lufs="$(ffmpeg -nostats -hide_banner -ss "$(python3 -c "print($pressed + 0.05)")" \
        -t "$(python3 -c "print($released - $pressed - 0.05)")" -i "$WORK/drop.wav" \
        -af ebur128=framelog=verbose -f null - 2>&1 | awk '$1 == "I:" { value = $2 } END { print value }')"
    python3 -c "import sys; sys.exit(0 if abs($lufs + 16) <= 2 else 1)" ||
        fail "sound $n was heard at $lufs LUFS, not within 2 LU of -16"
done
[ "$before" = "$(cd "$IN" && sha256sum ./* && ls -l --time-style=+%s .)" ] || fail "the dropped files were changed"
[ "$(ls "$WORK/app-data/sounds" | sort | tr '\n' ',')" = "Kazoo_Solo.wav,bell.mp3,gong.flac,whistle.opus," ] ||
    fail "copies in sounds/: $(ls -A "$WORK/app-data/sounds" | tr '\n' ',')"
[ "$(stored_favourites app)" = "My sounds|Kazoo Solo" ] || fail "favourites: $(stored_favourites app)"

# A restart: the four are there, the favourite with them.
BACKSPACES="$(for _ in $(seq 12); do printf 'key Backspace down\nkey Backspace up\n'; done)"
run_script again "${DATA[@]}" <<SCRIPT
advance 6
tap HomeContent._parentContent[0]
advance 0.5
dump $WORK/again-list.json
tap StartView._btnFavourist
advance 0.3
print FavouristContent._parentContents
tap FavouristContent._parentContents[0]
advance 0.5
print PlayView._iconFavour
tap PlayView._btnRename
$BACKSPACES
type Kazoo Party
key Return down
key Return up
print PlayView._title
tap PlayView._btnBack
advance 0.5
tap StartView._btnHome
advance 0.3
tap HomeContent._parentContent[0]
advance 0.5
tap MiniContent._parentContent[1]
advance 0.5
tap PlayView._btnRemove
advance 0.5
print Toast._label
tap Toast._action
advance 0.2
tap MiniContent._parentContent[3]
advance 0.5
print PlayView._title
tap PlayView._btnRemove
advance 7
print Toast._panel
quit
SCRIPT
[ "$(my_sounds_titles "$WORK/again-list.json" | tr '\n' ',')" = "Kazoo Solo,Café Bell,Big Gong,whistle," ] ||
    fail "My sounds after a restart: $(my_sounds_titles "$WORK/again-list.json" | tr '\n' ',')"
check again "lines[0]['activeChildCount'] == 1" "the favourite is listed after the restart"
check again "comp(lines[1], 'Image')['sprite'] == 'Sprites/UI/heart_red'" "its heart is on"
check again "comp(lines[2], 'Text')['text'] == 'Kazoo Party'" "the rename shows at once"
check again "comp(lines[3], 'Text')['text'] == \"Removed 'Café Bell'\"" "a remove says so, with an undo"
check again "comp(lines[4], 'Text')['text'] == 'Café Bell'" "the undo puts the sound back (at the end)"
check again "not lines[5]['activeSelf']" "the message goes after some seconds"
[ "$(stored_favourites app)" = "My sounds|Kazoo Party" ] || fail "the favourite follows the rename: $(stored_favourites app)"

run_script third "${DATA[@]}" <<SCRIPT
advance 6
tap HomeContent._parentContent[0]
advance 0.5
dump $WORK/third-list.json
quit
SCRIPT
[ "$(my_sounds_titles "$WORK/third-list.json" | tr '\n' ',')" = "Kazoo Party,Big Gong,whistle," ] ||
    fail "rename and remove after a restart: $(my_sounds_titles "$WORK/third-list.json" | tr '\n' ',')"
[ ! -e "$WORK/app-data/sounds/bell.mp3" ] && [ ! -e "$WORK/app-data/sounds/.removed" ] ||
    fail "the removed sound's file is gone after the restart"

# From a shell: a line a file, exit status 1 for the refused one, a duplicate not added twice.
set +e
"$HONKAROO" add --data-dir "$WORK/cli-data" "$IN/Kazoo_Solo.wav" "$IN/notes.mp3" "$IN" >"$WORK/add.out" 2>/dev/null
status=$?
set -e
[ "$status" = 1 ] || fail "honkaroo add exits 1 when a file was refused (got $status)"
expected="added: $IN/Kazoo_Solo.wav as 'Kazoo Solo'
refused: $IN/notes.mp3: not a sound file (WAV, FLAC, Ogg Vorbis, Opus or MP3)
already there: $IN/Kazoo_Solo.wav is 'Kazoo Solo'
added: $IN/bell.mp3 as 'Café Bell'
added: $IN/gong.flac as 'Big Gong'
refused: $IN/notes.mp3: not a sound file (WAV, FLAC, Ogg Vorbis, Opus or MP3)
added: $IN/whistle.opus as 'whistle'"
[ "$(cat "$WORK/add.out")" = "$expected" ] || fail "honkaroo add printed:
$(cat "$WORK/add.out")"
"$HONKAROO" add --data-dir "$WORK/cli-data" "$IN/gong.flac" >"$WORK/add2.out" || fail "a duplicate alone is no failure"
echo "my_sounds: ok"
