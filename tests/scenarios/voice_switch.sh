# The microphone switch in the settings, headless, with a real sound server (a private
# PulseAudio; the user's microphone is the monitor of a null sink "voice"): "Play into a
# microphone" makes "Honkaroo Microphone" with the voice mixed in and stores the switch;
# switching it off removes every module it made; a start with the stored switch on makes it
# again and its quit removes it. Without a sound server the switch is disabled and says why.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/real_parts.bash"
source "$(dirname "$0")/voice_common.bash"

command -v pactl >/dev/null || fail "pactl is missing (tools/setup.sh installs it)"
start_pulseaudio speakers voice
pactl set-default-source voice.monitor

DIALOG='/Canvas/Dialogs/DialogSoundOutput(Clone)/Panel'
OPEN_DIALOG='ads fill off
advance 6
dialog show DialogSetting
advance 0.5
tap /Canvas/Dialogs/DialogSetting(Clone)/Panel/SoundOutput
advance 0.5'

run_script switch <<SCRIPT
$OPEN_DIALOG
print SoundOutput
tap $DIALOG/Microphone/Box
print SoundOutput
print $DIALOG/MicrophoneNote
tap $DIALOG/Microphone/Box
print SoundOutput
quit
SCRIPT
check switch "comp(lines[0], 'SoundOutput')['microphoneAvailable'] and not comp(lines[0], 'SoundOutput')['microphone']" \
    "the switch starts off and usable"
check switch "comp(lines[1], 'SoundOutput')['microphone'] and comp(lines[1], 'SoundOutput')['voice'] and comp(lines[1], 'SoundOutput')['microphoneModules'] == 6" \
    "on: the microphone of six modules with the voice mixed in"
check switch "'Honkaroo Microphone' in comp(lines[2], 'Text')['text']" "the note names the microphone to pick"
check switch "not comp(lines[2 + 1], 'SoundOutput')['microphone'] and comp(lines[3], 'SoundOutput')['microphoneModules'] == 0" \
    "off: nothing left"
[ -z "$(our_modules)" ] || { our_modules >&2; fail "modules left after the switch went off"; }
python3 -c "import json, sys; sys.exit(json.load(open('$WORK/switch-data/prefs.json')).get('VirtualMicrophone') != 0)" ||
    fail "the switch is not stored under its own key"

voice_prefs stored '{"VirtualMicrophone": 1}'
run_script stored <<'SCRIPT'
advance 1
print SoundOutput
quit
SCRIPT
check stored "comp(lines[0], 'SoundOutput')['microphone'] and comp(lines[0], 'SoundOutput')['microphoneModules'] == 6" \
    "the stored switch turns it on at start"
[ -z "$(our_modules)" ] || { our_modules >&2; fail "modules left after a quit"; }

PULSE_SERVER="unix:$WORK/no-server" run_script none <<SCRIPT
$OPEN_DIALOG
print SoundOutput
tap $DIALOG/Microphone/Box
print $DIALOG/Microphone/Box
print $DIALOG/MicrophoneNote
SCRIPT
check none "not comp(lines[0], 'SoundOutput')['microphoneAvailable'] and comp(lines[0], 'SoundOutput')['whyNoMicrophone'].startswith('no sound server')" \
    "without a server the microphone is unavailable, saying why"
check none "comp(lines[1], 'Toggle')['isOn'] is False and comp(lines[1], 'Toggle')['interactable'] is False" \
    "the switch is disabled"
check none "comp(lines[2], 'Text')['text'].startswith('Unavailable: no sound server')" "the note says why"
