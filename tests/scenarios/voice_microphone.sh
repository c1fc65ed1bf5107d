# The virtual microphone with a real sound server: a private PulseAudio whose null sink
# "speakers" is the output and whose default source is the monitor of another null sink,
# "voice", standing for the user's microphone. The app in a window on Xvfb turns "Honkaroo
# Microphone" on from its stored switch; while an xmessage window has the focus, xdotool
# presses the app's global hotkey, and a parec recording of the microphone holds the sound
# (correlated with the clip as the app renders it headless) after a tone played into the
# default source (the voice mixed in). The speakers hear the sound but not the voice. A quit
# removes every module the app made; a run killed with SIGKILL leaves its modules, which the
# next start removes.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/real_parts.bash"
source "$(dirname "$0")/voice_common.bash"

for tool in pactl parec paplay xdotool xmessage; do
    command -v "$tool" >/dev/null || fail "$tool is missing (tools/setup.sh installs it)"
done
start_xvfb
start_pulseaudio speakers voice
pactl set-default-source voice.monitor

voice_prefs mic '{"Hotkeys": {"ctrl+1": "play:Air Horns|Air Horn"}, "VirtualMicrophone": 1}'
clip_reference mic ctrl+1
python3 "$MATCH" tone "$WORK/tone.wav" 1.2 440

# ---- on from the stored switch, sound and voice in the microphone ---------------------------
start_app mic
wait_until "$VOICE_TIMEOUT" "no Honkaroo Microphone on the server" has_mic_source
[ "$(our_modules "$APP_PID" | wc -l)" -ge 5 ] || fail "the microphone is not made of the app's tagged modules"
focus_other_window

record "$(mic_source)" "$WORK/mic.raw"
record speakers.monitor "$WORK/speakers.raw"
sleep 0.3
paplay -d voice "$WORK/tone.wav"   # ends when the tone has been played
sleep 0.3
xdotool key ctrl+1
sleep 2.5
stop_recording

# The sound is found in the recording; before it, the microphone carried the tone only.
read -r corr at < <(found "$WORK/mic-ref.wav" "$WORK/mic.raw")
above "$corr" "$FOUND" || fail "the hotkey's sound is not in the microphone (correlation $corr)"
tone_share="$(python3 "$MATCH" tonality "$WORK/mic.raw" 0 "$(minus "$at" 0.05)" 440)"
above "$tone_share" 0.8 || fail "the voice (a 440 Hz tone) is not in the microphone (share $tone_share)"
read -r corr_speakers at_speakers < <(found "$WORK/mic-ref.wav" "$WORK/speakers.raw")
above "$corr_speakers" "$FOUND" || fail "the speakers do not carry the sound (correlation $corr_speakers)"
speakers_voice="$(python3 "$MATCH" level "$WORK/speakers.raw" 0 "$(minus "$at_speakers" 0.05)")"
above 0.01 "$speakers_voice" || fail "the speakers carry the user's voice (peak $speakers_voice)"

# ---- a quit removes it ----------------------------------------------------------------------
stop_app
[ -z "$(our_modules)" ] || { our_modules >&2; fail "modules of the app are left after a quit"; }

# ---- a killed run's modules are removed at the next start -------------------------------
start_app killed --virtual-mic
wait_until "$VOICE_TIMEOUT" "no Honkaroo Microphone with --virtual-mic" has_mic_source
killed_pid="$APP_PID"
kill -KILL "$killed_pid"
wait "$killed_pid" 2>/dev/null || true
[ -n "$(our_modules "$killed_pid")" ] || fail "a killed run left nothing (the leftover case did not happen)"
voice_prefs restart '{}'
start_app restart
app_log_has restart "sound server modules an earlier run left behind"
[ -z "$(our_modules)" ] || { our_modules >&2; fail "modules are left over after a restart"; }
stop_app
[ -z "$(our_modules)" ] || fail "modules of the app are left after the last quit"
echo "voice_microphone: sound $corr at ${at}s, voice share $tone_share, speakers $corr_speakers"
