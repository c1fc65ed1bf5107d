# The save document as the data folder shows it: the first start stores the default document
# with the launch hour counted, the next start counts it again, a stored histogram is written
# back clean, and stored text that cannot be loaded is kept aside beside prefs.json (and named
# in a warning) before the defaults replace it.
source "$(dirname "$0")/lib.sh"

START=$'frames 2\n'

# start NAME: one start of the app on NAME's data folder, stopped after its first frames.
start() {
    run_script "$1" <<<"$START"
}

# expect_document NAME STORED_TIMEPLAY [SETTINGS_JSON]: prefs.json of NAME holds under
# "DataPlayer" exactly the document with the given settings (default: a new document's) and
# favourites [], and a timeplay that is STORED_TIMEPLAY read, with one launch counted in the
# current local hour, written back ("" for a first start).
expect_document() {
    python3 - "$WORK/$1-data/prefs.json" "$2" "${3:-}" <<'PY' || fail "$1: the stored document is not as expected"
import json, sys, time
path, stored, settings = sys.argv[1], sys.argv[2], sys.argv[3]
text = json.load(open(path))["DataPlayer"]

def counted(hour):
    entries = {}
    for piece in stored.split("|"):
        parts = piece.split(":")
        if len(parts) >= 2 and all(p.strip().lstrip("+-").isdigit() for p in parts[:2]):
            entries[int(parts[0])] = int(parts[1])
    entries[hour] = entries.get(hour, 0) + 1
    return "|".join(f"{h}:{c}" for h, c in entries.items())

setting = settings or ('{"removead":false,"vibrate":false,"sound":true,"rated":false,'
                       '"music":true,"ratenumber":2}')
# The hour is read around the run's end; a run across the hour may have counted either.
hours = {time.localtime().tm_hour, time.localtime(time.time() - 60).tm_hour}
wanted = ['{"appSetting":%s,"notifi_default":true,"timeplay":%s,"soundfavour":[]}'
          % (setting, json.dumps(counted(h))) for h in hours]
if text not in wanted:
    print("stored:", text, "\nwanted one of:", *wanted, sep="\n  ", file=sys.stderr)
    sys.exit(1)
PY
}

# store NAME DATAPLAYER_JSON: a data folder for NAME whose prefs.json holds the given JSON value
# under "DataPlayer".
store() {
    mkdir -p "$WORK/$1-data"
    printf '{"DataPlayer": %s}\n' "$2" >"$WORK/$1-data/prefs.json"
}

# expect_kept NAME PATTERN CONTENT: exactly one file PATTERN in NAME's data folder, holding
# CONTENT byte for byte, and one warning naming it.
expect_kept() {
    local files
    files=("$WORK/$1-data"/$2)
    [ ${#files[@]} = 1 ] && [ -f "${files[0]}" ] || fail "$1: no single kept file $2 in the data folder"
    [ "$(cat "${files[0]}")" = "$3" ] || fail "$1: the kept file does not hold the unreadable text"
    [ "$(grep -c -F "${files[0]}" "$WORK/$1.err")" = 1 ] || fail "$1: no one warning names ${files[0]}"
}

# First start on an empty folder, then a second start on the same folder.
start first
expect_document first ""
run_script first-again --data-dir "$WORK/first-data" <<<"$START"
first_hour_text="$(python3 -c 'import json,sys; print(json.loads(json.load(open(sys.argv[1]))["DataPlayer"])["timeplay"])' "$WORK/first-data/prefs.json")"
case "$first_hour_text" in
    *:2) ;;
    *) fail "the second start did not count a second launch: $first_hour_text" ;;
esac
ls "$WORK/first-data" | grep -q unreadable && fail "a good document was kept aside"

# A stored histogram with a trailing "|" and pieces that are not entries.
settings='{"removead":false,"vibrate":false,"sound":true,"rated":false,"music":true,"ratenumber":2}'
stored='9:2|7|x:3|21:5|'
store histogram "$(python3 -c 'import json,sys; print(json.dumps(json.dumps({"appSetting": json.loads(sys.argv[1]), "notifi_default": True, "timeplay": sys.argv[2], "soundfavour": []}, separators=(",", ":"))))' "$settings" "$stored")"
start histogram
expect_document histogram "$stored"

# Stored text that is not JSON, and a member of the wrong type: kept aside, then defaults.
for case in notjson:'"{\"appSetting\":{\"removead\":fa"' wrongtype:'"{\"appSetting\":{\"sound\":\"yes\"},\"soundfavour\":[\"Meme|Bruh\"]}"'; do
    name="${case%%:*}"
    value="${case#*:}"
    store "$name" "$value"
    start "$name"
    expect_document "$name" ""
    expect_kept "$name" 'prefs.json.DataPlayer.unreadable-*' "$(python3 -c 'import json,sys; print(json.loads(sys.argv[1]))' "$value")"
done

# A document pasted in as a JSON object instead of its text: kept aside as that JSON.
store object '{"appSetting":{"sound":false},"soundfavour":["Meme|Bruh"]}'
start object
expect_document object ""
expect_kept object 'prefs.json.DataPlayer.unreadable-*' '{"appSetting":{"sound":false},"soundfavour":["Meme|Bruh"]}'

# A truncated prefs.json: the whole file is kept aside byte for byte.
mkdir -p "$WORK/truncated-data"
truncated='{"DataPlayer": "{\"appSetting\":{\"removead\":false,\"vib'
printf '%s' "$truncated" >"$WORK/truncated-data/prefs.json"
start truncated
expect_document truncated ""
expect_kept truncated 'prefs.json.unreadable-*' "$truncated"

echo "save_data: ok"
