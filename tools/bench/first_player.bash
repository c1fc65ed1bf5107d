# Sourced by the window benchmarks after tests/scenarios/real_parts.bash: the player of the
# first pack's first sound. open_first_player writes the driver script that opens it to
# $WORK/open.txt and sets PX PY to its play button's centre in window pixels, from a headless run.
open_first_player() {
    cat >"$WORK/open.txt" <<'SCRIPT'
ads fill off
advance 6
tap HomeContent._parentContent[0]
advance 0.6
tap MiniContent._parentContent[0]
advance 1.5
SCRIPT
    cp "$WORK/open.txt" "$WORK/reference.script"
    printf 'print HandlePlay\n' >>"$WORK/reference.script"
    "$HONKAROO" --headless --seed 7 --data-dir "$WORK/reference-data" --script "$WORK/reference.script" \
        >"$WORK/reference.out" 2>"$WORK/reference.err" || { cat "$WORK/reference.err" >&2; fail "reference run"; }
    read -r PX PY < <(centre_of -1)
}
