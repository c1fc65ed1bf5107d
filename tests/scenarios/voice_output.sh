# The output choice with a real sound server: a private PulseAudio with two null sinks,
# "speakers" (the default) and "other". `honkaroo devices` lists both, the default marked. The
# app in a window on Xvfb, with "other" stored as its output, plays a hotkey's sound there and
# nothing on the speakers, again after a restart; when "other" is removed it says so and plays
# on the default; when "other" comes back it says so and plays there again. A second instance
# holding the same global hotkey is told another program has it.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/real_parts.bash"
source "$(dirname "$0")/voice_common.bash"

for tool in pactl parec xdotool; do
    command -v "$tool" >/dev/null || fail "$tool is missing (tools/setup.sh installs it)"
done
start_xvfb
start_pulseaudio speakers other

devices="$(ALSOFT_DRIVERS=pulse "$HONKAROO" devices)"
[ "$devices" = "$(printf '* speakers\n  other')" ] || fail "honkaroo devices printed: $devices"

voice_prefs out '{"Hotkeys": {"ctrl+1": "play:Air Horns|Air Horn"}, "SoundOutput": "other"}'
clip_reference out ctrl+1

# press_and_record NAME SINK...: presses the hotkey while the sinks' monitors are recorded into
# $WORK/NAME-SINK.raw.
press_and_record() {
    local name="$1" sink
    shift
    for sink in "$@"; do record "$sink.monitor" "$WORK/$name-$sink.raw"; done
    sleep 0.3
    xdotool key ctrl+1
    sleep 2
    stop_recording
}
# heard_on NAME SINK: the sound is in SINK's recording and the other sink's stays silent.
heard_on() {
    local silent=speakers corr level
    [ "$2" = speakers ] && silent=other
    read -r corr _ < <(found "$WORK/out-ref.wav" "$WORK/$1-$2.raw")
    above "$corr" "$FOUND" || fail "$1: the sound is not on $2 (correlation $corr)"
    level="$(python3 "$MATCH" level "$WORK/$1-$silent.raw" 0 100)"
    above 0.001 "$level" || fail "$1: $silent is not silent (peak $level)"
}

start_app out
press_and_record chosen speakers other
heard_on chosen other

stop_app
[ "$(python3 -c "import json; print(json.load(open('$WORK/out-data/prefs.json'))['SoundOutput'])")" = other ] ||
    fail "the choice is not stored under its own key"
start_app out
press_and_record restarted speakers other
heard_on restarted other

# A second instance cannot have ctrl+1 while the first holds it on the whole desktop.
voice_prefs second '{"Hotkeys": {"ctrl+1": "play:Air Horns|Air Horn"}}'
first_pid="$APP_PID"
start_app second
app_log_has second "ctrl+1 is held by another program: it works in this window only"
stop_app
APP_PID="$first_pid"
# Without a window manager the focus goes nowhere when a focused window closes, and X then drops
# every key; the user's next window takes it.
focus_other_window

other_module="$(pactl list short modules | awk '$2 == "module-null-sink" && /sink_name=other / { print $1 }')"
pactl unload-module "$other_module"
app_log_has out "“other” is gone: playing on the default output"
press_and_record gone speakers
read -r corr _ < <(found "$WORK/out-ref.wav" "$WORK/gone-speakers.raw")
above "$corr" "$FOUND" || fail "with other gone, the sound is not on the speakers (correlation $corr)"

pactl load-module module-null-sink sink_name=other sink_properties=device.description=other >/dev/null
app_log_has out "Playing on “other” again"
press_and_record back speakers other
heard_on back other
stop_app
echo "voice_output: chosen, restarted, fallen back and back again"
