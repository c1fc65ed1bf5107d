# Shared helpers of the driver scenarios. Each scenario is a bash script run as
#   bash scenario.sh PATH/TO/honkaroo
# that runs the real program headless on the simulated clock and checks what it prints and
# what it leaves in its data folder.
set -euo pipefail

HONKAROO="${1:?usage: $0 PATH/TO/honkaroo}"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
# The program's configuration (systemd user units among it) stays in the scenario's own folder,
# and so does its runtime folder: a user systemd counts as running only where a scenario says so.
export XDG_CONFIG_HOME="$WORK/config"
export XDG_RUNTIME_DIR="$WORK/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# run_script NAME [flags...] <<'SCRIPT' ... SCRIPT: runs a driver script from stdin with its own
# data folder ($WORK/NAME-data unless --data-dir is given); stdout goes to $WORK/NAME.out.
run_script() {
    local name="$1"
    shift
    cat >"$WORK/$name.script"
    local data=(--data-dir "$WORK/$name-data")
    for arg in "$@"; do [ "$arg" = "--data-dir" ] && data=(); done
    if ! "$HONKAROO" --headless --seed 7 "${data[@]}" "$@" --script "$WORK/$name.script" \
        >"$WORK/$name.out" 2>"$WORK/$name.err"; then
        cat "$WORK/$name.err" >&2
        fail "$name: the script failed"
    fi
}

# check NAME 'python expression over lines' : `lines` is the list of JSON objects printed by
# NAME's run, in order; the expression must be true.
check() {
    local name="$1" expr="$2" why="${3:-$2}"
    python3 - "$WORK/$name.out" "$expr" <<'PY' || fail "$name: $why"
import json, sys
lines = [json.loads(l) for l in open(sys.argv[1]) if l.startswith("{")]
def comp(state, type_):
    return next(c for c in state["components"] if c["type"] == type_)
ok = eval(sys.argv[2])
if not ok:
    print("printed:", *[json.dumps(l) for l in lines], sep="\n  ", file=sys.stderr)
sys.exit(0 if ok else 1)
PY
}
