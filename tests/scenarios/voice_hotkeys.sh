# The hotkey table from the player, headless: "Set hotkey" takes the next chord; setting again
# replaces it; the app's own keys, a chord without Ctrl/Alt/Super and a chord of another sound
# are refused with a message and change nothing; the cross clears it; Escape cancels a
# request; the table is its own key in prefs.json and a restart keeps it. The driver's key
# presses fire it; the state is readable through print.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/screens_common.bash"
source "$(dirname "$0")/voice_common.bash"

PLAYER='/Canvas/Views/PlayView(Clone)/Safe'
seed_data table
run_script table --data-dir "$WORK/table-data" <<SCRIPT
$HOT_PLAYER
print PlayView._title
tap $PLAYER/TopBar/Hotkey
print HotkeyMgr
key ctrl+1 down
print HotkeyMgr
tap $PLAYER/TopBar/Hotkey
key ctrl+2 down
print HotkeyMgr
tap $PLAYER/TopBar/Hotkey
key ctrl+. down
print HotkeyMgr
tap $PLAYER/TopBar/Hotkey
key shift+A down
print HotkeyMgr
print $PLAYER/Body/StageBlock/HotkeyRow/Text
tap PlayView._btnBack
advance 0.5
tap HotContent._parentContents[1]
advance 0.6
print PlayView._title
tap $PLAYER/TopBar/Hotkey
key ctrl+2 down
print HotkeyMgr
tap $PLAYER/TopBar/Hotkey
key alt+F5 down
print HotkeyMgr
tap $PLAYER/Body/StageBlock/HotkeyRow/Clear
print HotkeyMgr
tap $PLAYER/TopBar/Hotkey
key Escape down
print HotkeyMgr
key ctrl+2 down
advance 0.1
print BoardVoices
quit
SCRIPT
check table "lines[1] and comp(lines[1], 'HotkeyMgr')['capturing'].startswith('play:')" "Set hotkey waits for a chord"
check table "comp(lines[2], 'HotkeyMgr')['table'].startswith('ctrl+1=play:') and comp(lines[2], 'HotkeyMgr')['table'].endswith('|' + comp(lines[0], 'Text')['text'])" \
    "the chord is bound to the sound shown"
check table "comp(lines[3], 'HotkeyMgr')['table'] == comp(lines[2], 'HotkeyMgr')['table'].replace('ctrl+1', 'ctrl+2')" \
    "setting again replaces the chord"
check table "comp(lines[4], 'HotkeyMgr')['table'] == comp(lines[3], 'HotkeyMgr')['table'] and 'own keys' in comp(lines[4], 'HotkeyMgr')['lastMessage']" \
    "Ctrl+. is refused as the app's own key"
check table "comp(lines[5], 'HotkeyMgr')['table'] == comp(lines[3], 'HotkeyMgr')['table'] and 'needs Ctrl, Alt or Super' in comp(lines[5], 'HotkeyMgr')['lastMessage']" \
    "a bare letter is refused"
check table "comp(lines[6], 'Text')['text'] == 'Hotkey: ctrl+2'" "the player shows the sound's hotkey"
check table "comp(lines[8], 'HotkeyMgr')['table'] == comp(lines[3], 'HotkeyMgr')['table'] and comp(lines[8], 'HotkeyMgr')['lastMessage'] == 'ctrl+2 already plays \u201c' + comp(lines[0], 'Text')['text'] + '\u201d'" \
    "a chord of another sound is refused, naming that sound"
check table "comp(lines[9], 'HotkeyMgr')['table'].count('=play:') == 2 and 'alt+F5=play:' in comp(lines[9], 'HotkeyMgr')['table'] and comp(lines[9], 'HotkeyMgr')['table'].endswith(comp(lines[7], 'Text')['text'])" \
    "an F key with Alt binds the second sound"
check table "comp(lines[10], 'HotkeyMgr')['table'] == comp(lines[3], 'HotkeyMgr')['table']" "the cross clears the second sound's hotkey"
check table "comp(lines[11], 'HotkeyMgr')['capturing'] == '' and comp(lines[11], 'HotkeyMgr')['table'] == comp(lines[3], 'HotkeyMgr')['table']" \
    "Escape cancels a request"
check table "comp(lines[12], 'BoardVoices')['started'] == 1 and comp(lines[12], 'BoardVoices')['playing'] == 1" "the hotkey plays its sound"

python3 - "$WORK/table-data/prefs.json" <<'PY' || fail "the table is not stored under its own key beside DataPlayer"
import json, sys
prefs = json.load(open(sys.argv[1]))
assert isinstance(prefs["DataPlayer"], str) and list(prefs["Hotkeys"]) == ["ctrl+2"], prefs
PY

run_script restarted --data-dir "$WORK/table-data" <<'SCRIPT'
advance 1
print HotkeyMgr
SCRIPT
check restarted "comp(lines[0], 'HotkeyMgr')['table'].startswith('ctrl+2=play:')" "a restart keeps the table"

# Stop all's own hotkey, set in Sound output, silences what the other hotkeys started.
run_script stopkey --data-dir "$WORK/table-data" <<'SCRIPT'
ads fill off
advance 6
dialog show DialogSetting
advance 0.5
tap /Canvas/Dialogs/DialogSetting(Clone)/Panel/SoundOutput
advance 0.5
tap /Canvas/Dialogs/DialogSoundOutput(Clone)/Panel/SetStopAllKey
key ctrl+F12 down
print /Canvas/Dialogs/DialogSoundOutput(Clone)/Panel/StopAllKey
key ctrl+2 down
advance 0.1
print BoardVoices
key ctrl+F12 down
print BoardVoices
tap /Canvas/Dialogs/DialogSoundOutput(Clone)/Panel/ClearStopAllKey
print HotkeyMgr
SCRIPT
check stopkey "comp(lines[0], 'Text')['text'] == 'ctrl+F12'" "Sound output shows Stop all's hotkey"
check stopkey "comp(lines[1], 'BoardVoices')['playing'] == 1 and comp(lines[2], 'BoardVoices')['playing'] == 0" \
    "Stop all's hotkey silences the sound another hotkey started"
check stopkey "'stop-all' not in comp(lines[3], 'HotkeyMgr')['table'] and comp(lines[3], 'HotkeyMgr')['table'].startswith('ctrl+2=')" \
    "Clear removes Stop all's hotkey and keeps the others"
