# The app in a window asks OpenAL Soft for short mixing periods (256 frames) through a
# configuration file OpenAL reads before the user's own: with nothing of the user's the device
# mixes in periods of 256 frames; a system-wide file in XDG_CONFIG_DIRS does not undo that;
# the user's ~/.config/alsoft.conf (XDG_CONFIG_HOME) and ~/.alsoftrc win over it. The device is
# OpenAL's real null output (its own mixer thread, no sound card), in a window on Xvfb; the
# period is what the device reports (ALC_REFRESH), printed by --bench.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/real_parts.bash"

start_xvfb
DATA="$WORK/data"

# period LABEL [env...]: the mixing period the app's device runs with.
period() {
    local label="$1"
    shift
    local out="$WORK/$label.out"
    printf 'advance 0.1\n' >"$WORK/bench.txt"
    # Leaks at exit are window_xvfb.sh's to check (with the display driver's suppressions);
    # under a sanitized build this run looks at the device only.
    env ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11 \
        ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$@" \
        "$HONKAROO" --bench 1 --bench-script "$WORK/bench.txt" --seed 7 --data-dir "$DATA" >"$out" 2>"$WORK/$label.err" ||
        { cat "$WORK/$label.err" >&2; fail "$label: the app failed"; }
    awk '$1 == "audio_period_frames" {print $2}' "$out"
}

# near FRAMES GOT: OpenAL derives the period from a whole refresh rate, so 1024 may read 1025.
near() { [ -n "$2" ] && [ $(($2 - $1)) -le 2 ] && [ $(($1 - $2)) -le 2 ]; }

home="$WORK/home"
mkdir -p "$home/.config" "$WORK/system"
user=(HOME="$home" XDG_CONFIG_HOME="$home/.config")

got="$(period plain "${user[@]}" XDG_CONFIG_DIRS="$WORK/system")"
near 256 "$got" || fail "with no configuration of the user's the period is $got frames, not 256"

printf '[general]\nperiod_size = 2048\n' >"$WORK/system/alsoft.conf"
got="$(period system "${user[@]}" XDG_CONFIG_DIRS="$WORK/system")"
near 256 "$got" || fail "a system-wide alsoft.conf set the period to $got frames, not the app's 256"

printf '[general]\nperiod_size = 1024\nperiods = 3\n' >"$home/.config/alsoft.conf"
got="$(period user_xdg "${user[@]}" XDG_CONFIG_DIRS="$WORK/system")"
near 1024 "$got" || fail "the user's ~/.config/alsoft.conf asks for 1024 frames; the device runs $got"

rm "$home/.config/alsoft.conf"
printf '[general]\nperiod_size = 512\n' >"$home/.alsoftrc"
got="$(period user_rc "${user[@]}" XDG_CONFIG_DIRS="$WORK/system")"
near 512 "$got" || fail "the user's ~/.alsoftrc asks for 512 frames; the device runs $got"

echo "ok: the app's 256-frame periods over the system's, the user's own configuration over the app's"
