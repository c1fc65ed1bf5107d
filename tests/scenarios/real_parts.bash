# Real parts a scenario can start for itself: a virtual X display, a private PulseAudio server
# and a private session bus. Source it after lib.sh. Each start_* function records the process
# it started; stop_started ends them (newest first) by their own process ids, and runs from the
# EXIT trap that lib.sh sets, so a failing check still leaves nothing behind.

STARTED_PIDS=()
# Seconds a part may take to come up: generous, the machine may be loaded.
PART_TIMEOUT="${PART_TIMEOUT:-60}"

# stop_pid PID: SIGTERM, then SIGKILL if it is still there after 10 s.
stop_pid() {
    local pid="$1" i
    kill -TERM "$pid" 2>/dev/null || return 0
    for ((i = 0; i < 100; i++)); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    # Either may find the process gone already; under `set -e` that must not end the scenario.
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    return 0
}

# track_pid PID: stop_started ends PID too (an app under test, a helper window).
track_pid() { STARTED_PIDS+=("$1"); }

stop_started() {
    set +e
    local i
    for ((i = ${#STARTED_PIDS[@]} - 1; i >= 0; i--)); do
        stop_pid "${STARTED_PIDS[$i]}"
    done
    STARTED_PIDS=()
}

trap 'status=$?; stop_started; rm -rf "$WORK"; exit $status' EXIT

# wait_until SECONDS WHAT COMMAND...: polls COMMAND every 0.1 s until it succeeds.
wait_until() {
    local seconds="$1" what="$2" i
    shift 2
    for ((i = 0; i < seconds * 10; i++)); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    fail "$what within ${seconds}s"
}

# start_xvfb [WxHxD]: a virtual X display that accepts only clients with its cookie; exports
# DISPLAY and XAUTHORITY. Xvfb picks a free display number itself (-displayfd), so scenarios
# run side by side. The server takes every cookie in its file whatever display it names;
# clients look theirs up by number, which is added once it is known.
start_xvfb() {
    local screen="${1:-1280x1024x24}"
    for tool in Xvfb xauth; do
        command -v "$tool" >/dev/null || fail "$tool is missing (tools/setup.sh installs it)"
    done
    export XAUTHORITY="$WORK/Xauthority"
    local cookie i
    cookie="$(python3 -c 'import secrets; print(secrets.token_hex(16))')"
    xauth -q -f "$XAUTHORITY" add :0 MIT-MAGIC-COOKIE-1 "$cookie" 2>/dev/null
    Xvfb -displayfd 3 -auth "$XAUTHORITY" -screen 0 "$screen" -nolisten tcp \
        3>"$WORK/display" >"$WORK/xvfb.log" 2>&1 &
    local pid=$!
    track_pid "$pid"
    for ((i = 0; i < PART_TIMEOUT * 10; i++)); do
        [ -s "$WORK/display" ] && break
        kill -0 "$pid" 2>/dev/null || { cat "$WORK/xvfb.log" >&2; fail "Xvfb did not start"; }
        sleep 0.1
    done
    [ -s "$WORK/display" ] || fail "Xvfb named no display within ${PART_TIMEOUT}s"
    export DISPLAY=":$(head -n1 "$WORK/display")"
    xauth -q -f "$XAUTHORITY" add "$DISPLAY" MIT-MAGIC-COOKIE-1 "$cookie" 2>/dev/null
}

# start_pulseaudio SINK...: a private PulseAudio server (no system or user configuration, no
# idle exit) on a socket in $WORK, with one null sink per name given, the first the default;
# exports PULSE_SERVER so the app and pactl/parec/paplay use it. The server's own runtime and
# state live under $WORK too, so it never meets a user's server.
start_pulseaudio() {
    command -v pulseaudio >/dev/null || fail "pulseaudio is missing (tools/setup.sh installs it)"
    local dir="$WORK/pulse" conf="$WORK/pulse/server.pa" sink
    mkdir -p "$dir/runtime" "$dir/state"
    chmod 700 "$dir/runtime"
    {
        echo "load-module module-native-protocol-unix socket=$dir/native auth-anonymous=1"
        for sink in "$@"; do
            echo "load-module module-null-sink sink_name=$sink sink_properties=device.description=$sink"
        done
        [ $# -gt 0 ] && echo "set-default-sink $1"
    } >"$conf"
    XDG_RUNTIME_DIR="$dir/runtime" PULSE_RUNTIME_PATH="$dir/runtime" PULSE_STATE_PATH="$dir/state" \
        HOME="$dir" pulseaudio -n -F "$conf" --exit-idle-time=-1 --daemonize=no --use-pid-file=no \
        --disallow-exit=no --log-target=file:"$dir/server.log" >/dev/null 2>&1 &
    track_pid $!
    export PULSE_SERVER="unix:$dir/native"
    wait_until "$PART_TIMEOUT" "PulseAudio did not answer" pactl info
}

# start_session_bus: a private D-Bus session bus; exports DBUS_SESSION_BUS_ADDRESS.
start_session_bus() {
    command -v dbus-daemon >/dev/null || fail "dbus-daemon is missing (tools/setup.sh installs it)"
    dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$WORK/bus-address" \
        >"$WORK/bus.log" 2>&1 &
    track_pid $!
    wait_until "$PART_TIMEOUT" "the session bus named no address" test -s "$WORK/bus-address"
    export DBUS_SESSION_BUS_ADDRESS="$(head -n1 "$WORK/bus-address")"
}

# start_notification_daemon: python3-dbusmock's notification_daemon template on the session bus
# (start_session_bus first) as the desktop's notification service, its calls logged to
# $WORK/notifications.log. notify_calls (below) reads back what it was asked to show.
start_notification_daemon() {
    [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || fail "start_notification_daemon needs start_session_bus first"
    # Debian's own Python, which has the dbus and dbusmock modules whatever python3 is first on PATH.
    /usr/bin/python3 -c 'import dbusmock' 2>/dev/null || fail "python3-dbusmock is missing (tools/setup.sh installs it)"
    /usr/bin/python3 -m dbusmock --session -t notification_daemon -l "$WORK/notifications.log" \
        >"$WORK/notification-daemon.out" 2>&1 &
    track_pid $!
    wait_until "$PART_TIMEOUT" "the notification service did not come up on the session bus" \
        dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.GetNameOwner string:org.freedesktop.Notifications
}

# notify_calls: every Notify call the notification service had, one JSON list a line:
# [app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout].
notify_calls() {
    /usr/bin/python3 - <<'PY'
import json, dbus
mock = dbus.SessionBus().get_object("org.freedesktop.Notifications", "/org/freedesktop/Notifications")
for _, method, args in mock.GetCalls(dbus_interface="org.freedesktop.DBus.Mock"):
    if method == "Notify":
        print(json.dumps(list(args)))  # D-Bus values are str, int, list and dict underneath
PY
}

# invoke_notification_action ID ACTION: the service says the user chose ACTION of notification ID.
invoke_notification_action() {
    /usr/bin/python3 - "$1" "$2" <<'PY'
import sys, dbus
mock = dbus.SessionBus().get_object("org.freedesktop.Notifications", "/org/freedesktop/Notifications")
mock.EmitSignal("org.freedesktop.Notifications", "ActionInvoked", "us",
                [dbus.UInt32(int(sys.argv[1])), sys.argv[2]], dbus_interface="org.freedesktop.DBus.Mock")
PY
}

# start_weston: a Wayland compositor (weston) in a window on the X display (start_xvfb first:
# weston's headless backend has no seat, and SDL's Wayland video cannot start without one),
# drawing in software; exports WAYLAND_DISPLAY, its socket in $XDG_RUNTIME_DIR.
start_weston() {
    command -v weston >/dev/null || fail "weston is missing (tools/setup.sh installs it)"
    [ -n "${DISPLAY:-}" ] || fail "start_weston needs start_xvfb first"
    local socket="wayland-honkaroo-$$"
    weston --no-config --backend=x11-backend.so --use-pixman --shell=kiosk-shell.so --socket="$socket" \
        --idle-time=0 --width=800 --height=1000 >"$WORK/weston.log" 2>&1 &
    local pid=$!
    track_pid "$pid"
    wait_until "$PART_TIMEOUT" "weston made no socket (log: $(tail -n 3 "$WORK/weston.log" 2>/dev/null))" \
        test -S "$XDG_RUNTIME_DIR/$socket"
    kill -0 "$pid" 2>/dev/null || { cat "$WORK/weston.log" >&2; fail "weston did not start"; }
    export WAYLAND_DISPLAY="$socket"
}

# start_portal [JSON]: a stand-in for the desktop portal's global shortcuts on the session bus
# (start_session_bus first): python3-dbusmock with tests/scenarios/portal_shortcuts_mock.py,
# given the JSON parameters (e.g. '{"refuse": "ALT+F5"}'), its log in $WORK/portal.log; sets
# PORTAL_PID. portal_press ID emits Activated for shortcut ID.
start_portal() {
    [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || fail "start_portal needs start_session_bus first"
    /usr/bin/python3 -c 'import dbusmock' 2>/dev/null || fail "python3-dbusmock is missing (tools/setup.sh installs it)"
    local params="${1:-}"
    [ -n "$params" ] || params='{}'
    /usr/bin/python3 -m dbusmock --session -t "$(dirname "${BASH_SOURCE[0]}")/portal_shortcuts_mock.py" \
        -p "$params" -l "$WORK/portal.log" >"$WORK/portal.out" 2>&1 &
    PORTAL_PID=$!
    track_pid "$PORTAL_PID"
    wait_for_bus_name org.freedesktop.portal.Desktop
}
portal_press() {
    dbus-send --session --print-reply --dest=org.freedesktop.portal.Desktop /org/freedesktop/portal/desktop \
        org.freedesktop.DBus.Mock.Press "string:$1" >/dev/null || fail "the portal could not press $1"
}

# wait_for_bus_name NAME: polls until NAME has an owner on the session bus.
wait_for_bus_name() {
    wait_until "$PART_TIMEOUT" "$1 did not come up on the session bus" \
        dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.GetNameOwner "string:$1"
}

# window_app_env: call in the subshell that then execs $HONKAROO in a window. Drops the suite's
# headless video driver and, against a sanitized build, lets LeakSanitizer check the exit with
# only what the display and system libraries leak suppressed (tests/lsan.supp). It reports at
# exit, after SDL has closed the display and Mesa has unloaded its GL driver: frames in the
# driver would have no module name left for the suppressions to match, so the driver is
# preloaded, which keeps it mapped (behind the sanitizer runtime, which must come first).
window_app_env() {
    unset SDL_VIDEODRIVER
    local asan_runtime driver supp
    asan_runtime="$(ldd "$HONKAROO" | awk '/libasan\.so/ { print $3 }')"
    if [ -n "$asan_runtime" ]; then
        for driver in /usr/lib/*/dri/swrast_dri.so /usr/lib*/dri/swrast_dri.so; do
            if [ -e "$driver" ]; then
                export LD_PRELOAD="$asan_runtime $driver"
                break
            fi
        done
    fi
    supp="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/lsan.supp"
    export LSAN_OPTIONS="suppressions=$supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
    export ASAN_OPTIONS="detect_leaks=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
}

# wayland_app_env: window_app_env for a Wayland window (start_weston first): nothing of X
# reaches the app, so only Wayland can show it. Against a sanitized build the libraries SDL
# loads for Wayland and Mesa's EGL are preloaded (frames in a library unloaded at exit match no
# suppression, and what Mesa holds stays reachable from it) and what SDL's Wayland video keeps
# until the exit is suppressed as well (tests/lsan_wayland.supp).
wayland_app_env() {
    window_app_env
    unset DISPLAY XAUTHORITY
    export SDL_VIDEODRIVER=wayland
    if [ -n "${LD_PRELOAD:-}" ]; then
        local lib here
        for lib in libwayland-client.so.0 libwayland-egl.so.1 libwayland-cursor.so.0 libxkbcommon.so.0 libEGL_mesa.so.0 \
            libdecor-0.so.0; do
            for lib in /usr/lib/*/"$lib" /usr/lib*/"$lib"; do
                [ -e "$lib" ] && { LD_PRELOAD="$LD_PRELOAD $lib"; break; }
            done
        done
        here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
        cat "$here/lsan.supp" "$here/lsan_wayland.supp" >"$WORK/lsan_wayland.supp"
        export LSAN_OPTIONS="${LSAN_OPTIONS/suppressions=$here\/lsan.supp/suppressions=$WORK/lsan_wayland.supp}"
    fi
}

# start_windowed_app ARGS...: $HONKAROO in a window on the X display (start_xvfb first), in the
# background, its output in $WORK/app.out and $WORK/app.err; sets APP_PID and tracks it.
start_windowed_app() {
    (
        window_app_env
        exec "$HONKAROO" "$@"
    ) >"$WORK/app.out" 2>"$WORK/app.err" &
    APP_PID=$!
    track_pid "$APP_PID"
}

# ---- what a window shows ---------------------------------------------------------------------

# rmse A B: the root-mean-square difference of two pictures of the same size, 0..1.
rmse() {
    local out
    out="$(compare -metric RMSE "$1" "$2" null: 2>&1)" || [ $? -eq 1 ] || fail "compare $1 $2: $out"
    sed -n 's/.*(\(.*\)).*/\1/p' <<<"$out"
}
below() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a < b) }'; }

# centre_of N: the centre "X Y" (window pixels, origin top left) of the rect that the headless
# reference run ($WORK/reference.out) printed on its line N, where a click on it should land.
centre_of() {
    python3 - "$WORK/reference.out" "$1" <<'PY'
import json, sys
lines = [json.loads(l) for l in open(sys.argv[1]) if l.startswith("{")]
rect = next(c for c in lines[int(sys.argv[2])]["components"] if c["type"] == "RectTransform")["rect"]
print(round(rect[0] + rect[2] / 2), round(rect[1] + rect[3] / 2))
PY
}

# window_shot WINDOW FILE.png: the screen's pixels where WINDOW is (what a user sees there).
window_shot() {
    local X Y WIDTH HEIGHT SCREEN
    eval "$(xdotool getwindowgeometry --shell "$1")"
    import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$2"
}

# wait_window_shows WINDOW REFERENCE.png SECONDS: polls until two shots in a row differ from
# REFERENCE (a headless frame of the same state) by less than 0.01, so a fade is over. A window
# showing the expected state differs by about 0.003 (its renderer rounds differently); two
# different states differ by 0.25 or more.
wait_window_shows() {
    local window="$1" reference="$2" seconds="$3" matches=0 i
    for ((i = 0; i < seconds * 4 && matches < 2; i++)); do
        window_shot "$window" "$WORK/window-now.png"
        if below "$(rmse "$WORK/window-now.png" "$reference")" 0.01; then
            matches=$((matches + 1))
        else
            matches=0
        fi
        sleep 0.25
    done
    [ "$matches" -ge 2 ]
}
