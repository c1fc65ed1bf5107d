# The volume is kept across starts under its own key beside "DataPlayer" (the save document is
# as before); the gear on the start view's header opens the settings, whose sound switch
# silences the board (the capture is silent while a sound is held); F11 toggles full screen; in
# a read-only data folder a favourite that cannot be stored shows a floating message and the
# heart shows what is stored.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/screens_common.bash"

OPEN_AIR_HORN='advance 6
tap HomeContent._parentContent[0]
advance 0.3
tap MiniContent._parentContent[0]
advance 0.5'

# ---- the volume across a restart ----------------------------------------------------------
seed_data volume
run_script volume <<SCRIPT
$OPEN_AIR_HORN
tap PlayView._btnVolumeDown
tap PlayView._btnVolumeDown
tap PlayView._btnVolumeDown
print PlayView._sliderVolume
quit
SCRIPT
run_script restart --data-dir "$WORK/volume-data" <<SCRIPT
$OPEN_AIR_HORN
print PlayView._sliderVolume
print PlayView._txtVolume
SCRIPT
check volume "abs(comp(lines[0], 'Slider')['value'] - 0.7) < 1e-6" "three steps down leave 70 %"
check restart "abs(comp(lines[0], 'Slider')['value'] - 0.7) < 1e-6 and comp(lines[1], 'Text')['text'] == '70'" \
    "the next start shows the volume left at the last"
python3 - "$WORK/volume-data/prefs.json" <<'PY' || fail "the volume is not its own key beside an unchanged save document"
import json, sys
prefs = json.load(open(sys.argv[1]))
document = json.loads(prefs["DataPlayer"])
ok = abs(prefs["Volume"] - 0.7) < 1e-6 and set(prefs) == {"DataPlayer", "Volume"} and \
    set(document) == {"appSetting", "notifi_default", "timeplay", "soundfavour"}
sys.exit(0 if ok else 1)
PY

# ---- the gear, the settings and sound off ---------------------------------------------------
seed_data sound
run_script sound --audio-out "$WORK/sound.wav" <<SCRIPT
$OPEN_AIR_HORN
press HandlePlay
print @time
advance 1
release HandlePlay
print @time
tap PlayView._btnBack
advance 0.6
tap /Canvas/Views/StartView(Clone)/Safe/Header/Settings
advance 0.5
print DialogSetting
print DialogSetting._toggleSound
tap DialogSetting._toggleSound
tap /Canvas/Dialogs/DialogSetting(Clone)/Panel/Close
advance 0.5
print DialogSetting
tap MiniContent._parentContent[0]
advance 0.5
press HandlePlay
print @time
advance 1
print PlayView._audio
release HandlePlay
print @time
SCRIPT
check sound "lines[2]['activeInHierarchy'] and comp(lines[3], 'Toggle')['isOn']" "the gear opens the settings, sound on"
check sound "lines[4].get('found') is False or not lines[4]['activeInHierarchy']" "Done closes the settings"
check sound "comp(lines[6], 'AudioSource')['isPlaying']" "the sound plays (without being heard)"
times=$(python3 -c "
import json
t=[json.loads(l)['time'] for l in open('$WORK/sound.out') if '\"unscaledTime\"' in l]
print(*t)")
read -r on_from on_to off_from off_to <<<"$times"
wav_check "$WORK/sound.wav" "audible($on_from + 2 * period, $on_to) > 0.8" "with sound on the held sound is heard"
wav_check "$WORK/sound.wav" "audible($off_from - period, $off_to + period) == 0" "with sound off the board is silent"
document="$(python3 -c "import json; print(json.loads(json.load(open('$WORK/sound-data/prefs.json'))['DataPlayer'])['appSetting']['sound'])")"
[ "$document" = "False" ] || fail "the sound switch is not stored off"

# ---- F11 toggles full screen ----------------------------------------------------------------
seed_data fullscreen
run_script fullscreen <<'SCRIPT'
advance 6
key F11 down
key F11 up
print @screen
key F11 down
key F11 up
print @screen
SCRIPT
check fullscreen "lines[0]['windowFullScreen'] and not lines[1]['windowFullScreen']" "F11 turns full screen on, then off"

# ---- a read-only data folder ----------------------------------------------------------------
seed_data readonly
ro="$WORK/readonly-data"
chmod 444 "$ro/prefs.json"
chmod 555 "$ro"
run_as=()
mounted=false
if [ "$(id -u)" -eq 0 ]; then
    # Root writes past any permission bit: the folder is mounted read-only on itself (EROFS, as
    # on a read-only medium); where mounting is not allowed, the app runs as nobody, which needs
    # the build tree readable by others.
    if mount --bind "$ro" "$ro" 2>/dev/null; then
        mounted=true
        trap 'status=$?; umount "$ro" 2>/dev/null || true; rm -rf "$WORK"; exit $status' EXIT
        mount -o remount,bind,ro "$ro" || fail "cannot make the bind mount of $ro read-only"
    else
        chmod 711 "$WORK"
        chown -R 65534:65534 "$ro"
        run_as=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    fi
fi
cat >"$WORK/readonly.script" <<SCRIPT
$OPEN_AIR_HORN
tap PlayView._btnFavour
advance 0.1
print DialogFloatingText
print DialogFloatingText._txt_MessageShow
print PlayView._iconFavour
SCRIPT
chmod 644 "$WORK/readonly.script"
"${run_as[@]}" "$HONKAROO" --headless --seed 7 --data-dir "$ro" --script "$WORK/readonly.script" \
    >"$WORK/readonly.out" 2>"$WORK/readonly.err" || { cat "$WORK/readonly.err" >&2; fail "readonly: the script failed"; }
if $mounted; then umount "$ro"; fi
chmod 755 "$ro"
check readonly "lines[0]['activeInHierarchy'] and comp(lines[1], 'Text')['text'].startswith(\"Couldn't save\")" \
    "a favourite that cannot be stored shows the floating message"
check readonly "comp(lines[2], 'Image')['sprite'] == 'Sprites/UI/heart_outline'" "the heart shows the stored state (not marked)"
[ -z "$(stored_favourites readonly)" ] || fail "readonly: a favourite was stored"
grep -q 'the favourite was not stored' "$WORK/readonly.err" || fail "readonly: the failed store is not in the log"
echo "desktop_settings: ok"
