# Global hotkeys on Wayland through the desktop portal, with real parts: a Wayland compositor
# (weston, in a window on a virtual X display), a private session bus with a stand-in for the
# portal's global shortcuts (python3-dbusmock, portal_shortcuts_mock.py) and a private
# PulseAudio server. The app in a Wayland window binds its stored hotkeys at the portal with
# their own keys as preferred triggers; the portal's Activated signal plays the hotkey's sound
# on the speakers while the window rests untouched; a shortcut the portal leaves unbound is
# reported as refused; the session is closed at quit. With no portal, a portal without global
# shortcuts, or the user declining them, the app says hotkeys work in its window only, and why.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/real_parts.bash"
source "$(dirname "$0")/voice_common.bash"

for tool in pactl parec dbus-send; do
    command -v "$tool" >/dev/null || fail "$tool is missing (tools/setup.sh installs it)"
done
start_xvfb
start_weston
start_session_bus
start_pulseaudio speakers

# start_wayland_app NAME: the app in a Wayland window with run NAME's data folder, OpenAL on the
# private PulseAudio server; sets APP_PID.
start_wayland_app() {
    local name="$1"
    (
        wayland_app_env
        unset SDL_AUDIODRIVER
        export ALSOFT_DRIVERS=pulse
        exec "$HONKAROO" --data-dir "$WORK/$name-data" --seed 7
    ) >"$WORK/$name.out" 2>"$WORK/$name.err" &
    APP_PID=$!
    APP_ERR="$WORK/$name.err"
    track_pid "$APP_PID"
}
# stop_wayland_app NAME: SIGTERM, which the window takes as a quit; it must end with status 0.
stop_wayland_app() {
    kill -TERM "$APP_PID"
    local status=0
    wait "$APP_PID" || status=$?
    [ "$status" -eq 0 ] || { cat "$WORK/$1.err" >&2; fail "$1: the app ended with status $status on SIGTERM"; }
}
portal_log_has() {
    local i
    for ((i = 0; i < VOICE_TIMEOUT * 10; i++)); do
        grep -qE "$1" "$WORK/portal.log" && return 0
        sleep 0.1
    done
    cat "$WORK/portal.log" "$APP_ERR" >&2
    fail "the portal's log has no \"$1\" within ${VOICE_TIMEOUT}s"
}

# ---- a portal that binds one of two shortcuts ----------------------------------------------

voice_prefs bound '{"Hotkeys": {"ctrl+1": "play:Air Horns|Air Horn", "alt+F5": "stop-all"}}'
clip_reference bound ctrl+1
start_portal '{"refuse": "ALT+F5"}'
start_wayland_app bound
# Both chords go to the portal in one request, each with its own key in the portal's syntax.
portal_log_has '^[0-9.]+ bind alt\+F5=ALT\+F5 ctrl\+1=CTRL\+1$'
app_log_has bound "hotkeys: alt+F5 was refused by the desktop: it works in this window only"
grep -q "hotkeys work only while the window has focus" "$WORK/bound.err" &&
    fail "bound: the app fell back to the window although the portal bound ctrl+1"

record speakers.monitor "$WORK/bound.raw"
sleep 0.3
portal_press ctrl+1
sleep 2
stop_recording
read -r corr _ < <(found "$WORK/bound-ref.wav" "$WORK/bound.raw")
above "$corr" "$FOUND" || { cat "$WORK/bound.err" >&2; fail "Activated did not play ctrl+1's sound (correlation $corr)"; }

stop_wayland_app bound
session="$(sed -n 's/.*"session_handle": "\([^"]*\)".*/\1/p' "$WORK/portal.log" | head -n1)"
[ -n "$session" ] || fail "the portal made no session ($(cat "$WORK/portal.log"))"
portal_log_has "^[0-9.]+ session closed $session\$"
stop_pid "$PORTAL_PID"

# ---- no way to bind: window only, and why --------------------------------------------------

# window_only NAME WHY: run NAME's app says its hotkeys work in the window only because WHY.
window_only() {
    voice_prefs "$1" '{"Hotkeys": {"ctrl+1": "play:Air Horns|Air Horn"}}'
    start_wayland_app "$1"
    app_log_has "$1" "hotkeys work only while the window has focus: $2"
    stop_wayland_app "$1"
}

window_only absent "there is no desktop portal on the session bus"

# A portal with other interfaces but no global shortcuts.
/usr/bin/python3 -m dbusmock --session org.freedesktop.portal.Desktop /org/freedesktop/portal/desktop \
    org.freedesktop.portal.Settings >"$WORK/other-portal.out" 2>&1 &
other_portal=$!
track_pid "$other_portal"
wait_for_bus_name org.freedesktop.portal.Desktop
window_only other "the desktop portal has no global shortcuts"
stop_pid "$other_portal"

start_portal '{"decline": true}'
window_only declined "the shortcuts were declined in the desktop's dialog"
echo "portal_hotkeys: bound, pressed, refused, closed; absent, without the interface, declined"
