# The commit-msg hook contributors install (tools/commit-msg): a subject of at most 72
# characters, then a blank line; git's comment lines and leading blank lines are not the subject.
source "$(dirname "$0")/lib.sh"

hook="$(dirname "$0")/../../tools/commit-msg"
long72="$(printf 'x%.0s' {1..72})"
# expected status | message (printf format)
cases=(
    "0|Add the thing\n\nBecause.\n"
    "0|Subject only\n"
    "0|$long72\n\nBody.\n"
    "1|${long72}y\n\nBody.\n"
    "0|$(printf 'é%.0s' {1..72})\n"
    "0|# Please enter the commit message\n\nShort\n\n# and a comment with a very long line that is no subject at all, not even close\n"
    "1|# comment\n\n${long72}y\n"
    "1|Subject\nbody without a blank line\n"
)
for entry in "${cases[@]}"; do
    want="${entry%%|*}"
    printf "${entry#*|}" >"$WORK/message"
    status=0
    bash "$hook" "$WORK/message" 2>"$WORK/hook.err" || status=$?
    [ "$status" = "$want" ] || fail "status $status, not $want, for: $(head -c 80 "$WORK/message") ($(cat "$WORK/hook.err"))"
    if [ "$want" = 1 ]; then grep -q '^commit-msg: ' "$WORK/hook.err" || fail "a refusal without a reason"; fi
done
