# One broken file costs what names it and nothing more: for each damaged asset the start view
# still comes up, the log carries exactly one warning naming the file, and the run's peak memory
# stays under twice that of an intact run. The damage is done to a copy of the shipped assets.
source "$(dirname "$0")/lib.sh"

source_assets="$(cd "$(dirname "$0")/../../assets" && pwd)"

cat >"$WORK/start.script" <<'SCRIPT'
ads fill off
advance 6
print StartView
tap StartView._btnMeme
advance 0.5
print MemeContent
SCRIPT

# run NAME: the app on assets $WORK/NAME-assets; prints its peak resident memory in kB.
run() {
    local name="$1"
    python3 - "$HONKAROO" "$WORK/$name" "$WORK/start.script" <<'PY'
import resource, subprocess, sys
app, base, script = sys.argv[1], sys.argv[2], sys.argv[3]
with open(base + ".out", "w") as out, open(base + ".err", "w") as err:
    status = subprocess.run([app, "--headless", "--seed", "7", "--data-dir", base + "-data", "--assets",
                             base + "-assets", "--script", script],
                            stdout=out, stderr=err, timeout=600).returncode
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss if status == 0 else -status)
PY
}

# assets NAME: a copy of the shipped assets for run NAME.
assets() {
    cp -r "$source_assets" "$WORK/$1-assets"
    echo "$WORK/$1-assets"
}

# A PNG whose header claims WIDTHxHEIGHT, with nothing behind it.
png_claiming() {
    python3 - "$1" "$2" "$3" <<'PY'
import struct, sys, zlib
path, w, h = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
ihdr = struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)
chunk = struct.pack(">I", 13) + b"IHDR" + ihdr + struct.pack(">I", zlib.crc32(b"IHDR" + ihdr))
idat = zlib.compress(b"\0" * 64)
chunk += struct.pack(">I", len(idat)) + b"IDAT" + idat + struct.pack(">I", zlib.crc32(b"IDAT" + idat))
open(path, "wb").write(b"\x89PNG\r\n\x1a\n" + chunk)
PY
}

# A WAV of 16-bit mono PCM at RATE with CHANNELS in its header and SECONDS of silence behind it,
# whose data chunk claims DATA_BYTES.
wav_with() {
    python3 - "$@" <<'PY'
import struct, sys
path, channels, rate, seconds, claimed = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), float(sys.argv[4]), int(sys.argv[5])
data = b"\0\0" * int(rate * seconds)
block = max(channels, 1) * 2
fmt = struct.pack("<HHIIHH", 1, channels, rate, rate * block, block, 16)
body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", claimed) + data
open(path, "wb").write(b"RIFF" + struct.pack("<I", min(len(body), 0xFFFFFFFF)) + body)
PY
}

cp -r "$source_assets" "$WORK/intact-assets"
baseline="$(run intact)"
[ "$baseline" -gt 0 ] || { cat "$WORK/intact.err" >&2; fail "the intact run failed ($baseline)"; }
check intact "lines[0]['activeInHierarchy']" "the intact run reaches the start view"

# name | file to damage (relative to the assets) | how
cases=(
    "empty_png|Sprites/Sounds/bruh.png|: >"
    "empty_ogg|Sounds/Meme/bruh.ogg|: >"
    "random_ogg|Sounds/Meme/oof.ogg|head -c 20000 /dev/urandom >"
    "zero_channels|Sounds/Meme/sheesh.wav|rm Sounds/Meme/sheesh.ogg; wav_with @ 0 44100 1 88200; :"
    "truncated_topic|Topics/Animals.json|truncate -s 300"
    "truncated_meme_topic|Topics/Meme.json|truncate -s 300"
    "folder_as_clip|Sounds/Meme/much_wow.ogg|rm Sounds/Meme/much_wow.ogg; mkdir"
    "topic_names_folder|Sounds/Cartoon|python3 -c 'import json; t=json.load(open(\"Topics/Cartoon.json\")); t[\"_topics\"][0][\"Audio\"]=\"Sounds/Cartoon\"; json.dump(t, open(\"Topics/Cartoon.json\", \"w\"))'; :"
    "lying_rate|Sounds/Meme/epic_fail.wav|rm Sounds/Meme/epic_fail.ogg; wav_with @ 1 1 44100 88200; :"
    "bomb_png|Sprites/Sounds/oof.png|rm Sprites/Sounds/oof.png; png_claiming @ 60000 60000; :"
    "long_wav|Sounds/Meme/level_up.wav|rm Sounds/Meme/level_up.ogg; wav_with @ 1 1000 700 1400000; :"
)

for entry in "${cases[@]}"; do
    IFS='|' read -r name file how <<<"$entry"
    dir="$(assets "$name")"
    (
        cd "$dir"
        if [[ "$how" == *"@"* ]]; then
            eval "${how//@/$file}"
        else
            eval "$how $file"
        fi
    )
    rss="$(run "$name")"
    [ "$rss" -gt 0 ] || { cat "$WORK/$name.err" >&2; fail "$name: the run failed ($rss)"; }
    check "$name" "lines[0]['activeInHierarchy']" "$name: the start view comes up"
    naming="$(grep -c -F "$dir/$file" "$WORK/$name.err" || true)"
    warnings="$(grep -c '^warning: ' "$WORK/$name.err" || true)"
    errors="$(grep -c '^error: ' "$WORK/$name.err" || true)"
    if [ "$naming" -ne 1 ] || [ "$warnings" -ne 1 ] || [ "$errors" -ne 0 ]; then
        cat "$WORK/$name.err" >&2
        fail "$name: expected one warning naming $file and no error, got $warnings warnings ($naming naming it) and $errors errors"
    fi
    [ "$rss" -lt $((2 * baseline)) ] || fail "$name: peak memory $rss kB, twice the intact run's $baseline kB or more"
    printf '%-22s %s; peak %s kB (intact %s kB)\n' "$name" "$(grep '^warning: ' "$WORK/$name.err" | cut -c1-150)" "$rss" "$baseline"
done

# A WAV whose data chunk claims 4 GB but holds a second: read as far as it goes (libsndfile
# trusts the file's length over the header), nothing reserved for the claim, the sound kept.
dir="$(assets lying_wav)"
rm "$dir/Sounds/Meme/epic_fail.ogg"
wav_with "$dir/Sounds/Meme/epic_fail.wav" 1 44100 1 4294967000
cat >"$WORK/play-epic-fail.script" <<'SCRIPT'
ads fill off
advance 6
print StartView
tap StartView._btnMeme
advance 0.5
print MemeContent._parentContents
tap MemeContent._parentContents[3]
advance 0.6
print PlayView._title
press HandlePlay
advance 1.5
release HandlePlay
SCRIPT
cp "$WORK/play-epic-fail.script" "$WORK/start.script"
rss="$(run lying_wav)"
[ "$rss" -gt 0 ] || { cat "$WORK/lying_wav.err" >&2; fail "lying_wav: the run failed ($rss)"; }
check lying_wav "lines[0]['activeInHierarchy'] and comp(lines[2], 'Text')['text'] == 'Epic Fail'" "lying_wav: the player opens on it"
grep -q '^\(warning\|error\): ' "$WORK/lying_wav.err" && { cat "$WORK/lying_wav.err" >&2; fail "lying_wav: a warning or error"; }
[ "$rss" -lt $((2 * baseline)) ] || fail "lying_wav: peak memory $rss kB, twice the intact run's $baseline kB or more"
echo "lying_wav              played as far as it goes, no warning; peak $rss kB (intact $baseline kB)"

# A clip whose header reads but whose sound does not (cut after its first page): the list keeps
# it, and a tap on play says so in a floating message instead of nothing.
dir="$(assets cut_ogg)"
head -c 58 "$source_assets/Sounds/Meme/bruh.ogg" >"$dir/Sounds/Meme/bruh.ogg"
cat >"$WORK/start.script" <<'SCRIPT'
ads fill off
advance 6
tap StartView._btnMeme
advance 0.5
tap MemeContent._parentContents[0]
advance 0.6
print PlayView._title
press HandlePlay
advance 0.1
print DialogManager._txtFloating
print DialogFloatingText._txt_MessageShow
release HandlePlay
SCRIPT
# libsndfile 1.2's Ogg Vorbis reader leaks its vorbis_info on a cut stream; a sanitized build's
# LeakSanitizer would fail the run at exit for it (the test binary suppresses it the same way).
printf 'leak:vorbis_info_init\n' >"$WORK/vorbis.supp"
rss="$(LSAN_OPTIONS="suppressions=$WORK/vorbis.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}" run cut_ogg)"
[ "$rss" -gt 0 ] || { cat "$WORK/cut_ogg.err" >&2; fail "cut_ogg: the run failed ($rss)"; }
check cut_ogg "(comp(lines[0], 'Text')['text'] == 'Bruh' and lines[1]['activeInHierarchy']
and comp(lines[2], 'Text')['text'] == 'Cannot play Bruh')" "cut_ogg: a floating message says the sound cannot play"
grep -q "^warning: .*cannot play .*$dir/Sounds/Meme/bruh.ogg" "$WORK/cut_ogg.err" ||
    { cat "$WORK/cut_ogg.err" >&2; fail "cut_ogg: no warning naming the file"; }
echo "cut_ogg                a floating message: Cannot play Bruh; $(grep '^warning: ' "$WORK/cut_ogg.err" | cut -c1-120)"
echo "broken_assets: ok"
