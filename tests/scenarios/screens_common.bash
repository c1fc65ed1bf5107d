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

# wav_check FILE.wav 'python expression' WHY: `audible(t0, t1)` is the fraction of frames with
# sound between t0 and t1 seconds, `first_sound(t0)` the time of the first audible frame from t0
# on (None if none), `rate` the sample rate and `period` one audio period (256 frames) in s.
wav_check() {
    local file="$1" expr="$2" why="$3"
    python3 - "$file" "$expr" <<'PY' || fail "$why"
import struct, sys
data = open(sys.argv[1], "rb").read()
assert data[:4] == b"RIFF" and data[8:12] == b"WAVE", "not a WAV file"
pos, fmt, samples = 12, None, None
while pos + 8 <= len(data):
    tag, size = data[pos:pos + 4], struct.unpack("<I", data[pos + 4:pos + 8])[0]
    body = data[pos + 8:pos + 8 + size]
    if tag == b"fmt ":
        fmt = struct.unpack("<HHIIHH", body[:16])
    elif tag == b"data":
        samples = body
    pos += 8 + size + (size & 1)
code, channels, rate, _, _, bits = fmt
if code == 3 or (code == 0xFFFE and bits == 32):
    values = struct.unpack("<%df" % (len(samples) // 4), samples)
else:
    values = [v / 32768 for v in struct.unpack("<%dh" % (len(samples) // 2), samples)]
loud = [max(abs(values[i]), abs(values[i + 1])) > 1e-4 for i in range(0, len(values) - 1, channels)]
period = 256 / rate
def audible(t0, t1):
    a, b = max(0, int(t0 * rate)), min(len(loud), int(t1 * rate))
    return sum(loud[a:b]) / max(1, b - a)
def first_sound(t0):
    for i in range(max(0, int(t0 * rate)), len(loud)):
        if loud[i]:
            return i / rate
    return None
ok = eval(sys.argv[2])
if not ok:
    print("frames:", len(loud), "rate:", rate, file=sys.stderr)
sys.exit(0 if ok else 1)
PY
}
