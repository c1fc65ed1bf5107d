# Helpers of the screens scenarios (sourced after lib.sh).

# seed_data NAME [REMOVE_ADS [FAVOURITES_JSON]]: a data folder for run NAME whose save document
# has remove-ads set as given (default true, so no interstitial covers the screens) and the
# given favourites (a JSON list of "Topic|Sound" strings, default none).
seed_data() {
    local name="$1" removead="${2:-true}" favourites="${3:-[]}"
    mkdir -p "$WORK/$name-data"
    python3 - "$WORK/$name-data/prefs.json" "$removead" "$favourites" <<'PY'
import json, sys
path, removead, favourites = sys.argv[1], sys.argv[2] == "true", json.loads(sys.argv[3])
document = {"appSetting": {"removead": removead, "vibrate": False, "sound": True, "rated": False, "music": True,
                           "ratenumber": 0},
            "notifi_default": True, "timeplay": "", "soundfavour": favourites}
json.dump({"DataPlayer": json.dumps(document, separators=(",", ":"))}, open(path, "w"))
PY
}

# The favourites stored in run NAME's data folder, one a line.
stored_favourites() {
    python3 - "$WORK/$1-data/prefs.json" <<'PY'
import json, sys
document = json.loads(json.load(open(sys.argv[1]))["DataPlayer"])
print("\n".join(document.get("soundfavour") or []))
PY
}

# The shipped assets with one more category of five sounds ("Five", last in the table), in
# $WORK/assets, for runs given --assets "$WORK/assets".
five_sound_assets() {
    local source
    source="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../assets" && pwd)"
    mkdir -p "$WORK/assets/Config" "$WORK/assets/Extra"
    for entry in "$source"/*; do
        [ "$(basename "$entry")" = Config ] || ln -s "$entry" "$WORK/assets/$(basename "$entry")"
    done
    cp "$source/Config/ConfigColor.json" "$WORK/assets/Config/"
    python3 - "$source" "$WORK/assets" <<'PY'
import json, sys
source, target = sys.argv[1], sys.argv[2]
table = json.load(open(f"{source}/Config/ConfigMiniGame.json"))
table["records"].append({"id": 99, "title": "Five", "isLockWithReward": False,
                         "image": "Sprites/Categories/crowd", "_topic": "Extra/Five"})
json.dump(table, open(f"{target}/Config/ConfigMiniGame.json", "w"), indent=2)
crowd = json.load(open(f"{source}/Topics/Crowd.json"))
json.dump({"type": "TopicData", "nameTocpic": "Five", "_topics": crowd["_topics"][:5]},
          open(f"{target}/Extra/Five.json", "w"), indent=2)
PY
}
