# The back key on the start view asks whether to quit: one question per press however long
# the key is held, nothing on the player; "No" closes it, "Yes" quits as a user would (the
# quit hooks run: the reminder is scheduled and the run ends there).
source "$(dirname "$0")/lib.sh"

EXIT='/Canvas/Dialogs/DialogExit(Clone)'

run_script question <<SCRIPT
ads fill off
advance 5
key Escape down
advance 0.6
print /Canvas/Dialogs
print $EXIT/Panel
advance 0.6
print $EXIT/Panel
key Escape up
tap $EXIT/Panel/No
advance 0.5
print $EXIT
key Escape down
key Escape up
advance 0.5
print $EXIT
print $EXIT/Panel
tap $EXIT/Panel/No
advance 0.5
tap HomeContent._parentContent[0]
advance 0.3
tap MiniContent._parentContent[0]
advance 0.5
print PlayView
key Escape down
key Escape up
advance 0.5
print $EXIT
SCRIPT
scale="comp(lines[%d], 'RectTransform')['scale'] == [1.0, 1.0, 1.0]"
check question "lines[0]['childCount'] == 1 and lines[0]['activeChildCount'] == 1 and $(printf "$scale" 1)" \
    "Escape down on the start view opens one exit question, popped in"
check question "$(printf "$scale" 2)" "holding the key does not open it again (no replayed pop-in)"
check question "not lines[3]['activeSelf']" "No closes the question"
check question "lines[4]['activeSelf'] and $(printf "$scale" 5)" "the next press asks again"
check question "lines[6]['activeInHierarchy'] and not lines[7]['activeSelf']" "on the player the key asks nothing"

run_script quit <<SCRIPT
ads fill off
advance 5
key Escape down
advance 0.5
tap $EXIT/Panel/Yes
print @time
SCRIPT
[ ! -s "$WORK/quit.out" ] || fail "the run went on after Yes: $(cat "$WORK/quit.out")"
"$HONKAROO" notifications --data-dir "$WORK/quit-data" >"$WORK/listing.txt"
grep -q '^daily_notify	Honkaroo	' "$WORK/listing.txt" || fail "Yes did not run the quit hooks: $(cat "$WORK/listing.txt")"
echo "exit_question: ok"
