# However often the app is quit, one daily reminder is scheduled, from the last quit.
source "$(dirname "$0")/lib.sh"

for run in 1 2 3 4; do
    run_script "quit-$run" --data-dir "$WORK/data" <<'SCRIPT'
frames 2
quit
SCRIPT
done
"$HONKAROO" notifications --data-dir "$WORK/data" >"$WORK/listing.txt"
[ "$(wc -l <"$WORK/listing.txt")" -eq 1 ] || fail "expected one reminder, got: $(cat "$WORK/listing.txt")"
python3 - "$WORK/listing.txt" <<'PY' || fail "the reminder is not as expected: $(cat "$WORK/listing.txt")"
import re, sys
channel, title, text, when, repeat = open(sys.argv[1]).read().rstrip("\n").split("\t")
texts = ["Time to relax with Honkaroo!!!", "Relax with attractive Honkaroo!", "Troll your friend with Honkaroo!",
         "Time to relax & twitch your finger!", "Antistress with your friends!", "Balance your mood with Honkaroo!"]
ok = (channel == "daily_notify" and title == "Honkaroo" and text in texts and repeat == "daily"
      and re.fullmatch(r"\d{4}-\d\d-\d\dT(18|19|20|21):00:00", when))
sys.exit(0 if ok else 1)
PY
echo "daily_reminder: ok"
