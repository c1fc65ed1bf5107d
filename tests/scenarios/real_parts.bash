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
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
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

# sanitized_window_env: for a windowed run of the app in a subshell, under a sanitized build,
# the environment LeakSanitizer needs at the app's exit. It reports after SDL has closed the
# display and Mesa has unloaded its GL driver, when frames in the driver would have no module
# name left for the suppressions to match, so the driver is preloaded (behind the sanitizer
# runtime, which must come first); only what the display and system libraries leak is
# suppressed (tests/lsan.supp). Nothing changes for a plain build.
sanitized_window_env() {
    local asan_runtime driver supp
    supp="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/lsan.supp"
    asan_runtime="$(ldd "$HONKAROO" | awk '/libasan\.so/ { print $3 }')"
    if [ -n "$asan_runtime" ]; then
        for driver in /usr/lib/*/dri/swrast_dri.so /usr/lib*/dri/swrast_dri.so; do
            if [ -e "$driver" ]; then
                export LD_PRELOAD="$asan_runtime $driver"
                break
            fi
        done
    fi
    export LSAN_OPTIONS="suppressions=$supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
    export ASAN_OPTIONS="detect_leaks=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
}
