# honkaroo-import as an author runs it: it rebuilds the shipped tables from their .tsv sources
# byte for byte, keeps quotes and backslashes in a title as written, and a bad row makes it
# exit non-zero with the line and column, writing nothing.
source "$(dirname "$0")/lib.sh"

TOOL="$(dirname "$HONKAROO")/tools/import/honkaroo-import"
[ -x "$TOOL" ] || fail "no honkaroo-import beside the program ($TOOL)"
ASSETS="$(cd "$(dirname "$0")/../../assets" && pwd)"

for table in ConfigColor ConfigMiniGame; do
    "$TOOL" --assets "$ASSETS" "$table" "$ASSETS/Config/$table.tsv" "$WORK/$table.json" >"$WORK/$table.out" ||
        fail "$table: the import failed"
    cmp -s "$WORK/$table.json" "$ASSETS/Config/$table.json" || fail "$table: not rebuilt byte for byte"
done

printf 'id\ttitle\tisLockWithReward\timage\t_topic\n2\tSay "hi" \\o/\tfalse\t\tTopics/Meme\n1\tC:\\horns\\\ttrue\t\tTopics/AirHorns\n' \
    >"$WORK/quoted.tsv"
"$TOOL" --assets "$ASSETS" ConfigMiniGame "$WORK/quoted.tsv" "$WORK/quoted.json" >/dev/null ||
    fail "quoted titles: the import failed"
python3 - "$WORK/quoted.json" <<'PY' || fail "quoted titles do not arrive as written, sorted by id"
import json, sys
records = json.load(open(sys.argv[1]))["records"]
sys.exit(0 if [(r["id"], r["title"], r["isLockWithReward"]) for r in records]
         == [(1, "C:\\horns\\", True), (2, 'Say "hi" \\o/', False)] else 1)
PY

printf 'id\ttitle\tisLockWithReward\timage\t_topic\n1\tHorns\tfalse\t\tTopics/AirHorns\nx\tCats\tfalse\t\tTopics/Animals\n' \
    >"$WORK/bad.tsv"
echo "previous" >"$WORK/kept.json"
for out in "$WORK/new.json" "$WORK/kept.json"; do
    status=0
    "$TOOL" --assets "$ASSETS" ConfigMiniGame "$WORK/bad.tsv" "$out" >"$WORK/bad.out" 2>"$WORK/bad.err" || status=$?
    [ "$status" = 1 ] || fail "a bad row: exit status $status, not 1"
    grep -q -F "bad.tsv: line 3, column 1 (id)" "$WORK/bad.err" || fail "a bad row: $(cat "$WORK/bad.err")"
done
[ ! -e "$WORK/new.json" ] || fail "a refused import wrote a table"
[ "$(cat "$WORK/kept.json")" = previous ] || fail "a refused import replaced the table"
echo "import_tool: ok"
