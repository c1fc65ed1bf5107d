# Coming back to the app shows an app-open house ad (once the one closed at start-up has been
# replaced by a fresh load); closing it after its countdown pays an
# impression that reaches both the analytics and the attribution logs.
source "$(dirname "$0")/lib.sh"

run_script focus --seed 5 <<'SCRIPT'
advance 8
tap FullScreenAd._btnClose
advance 6
focus false
advance 0.5
focus true
advance 0.5
print FullScreenAd
advance 5
tap FullScreenAd._btnClose
advance 0.5
print FullScreenAd
SCRIPT
check focus "lines[0].get('activeInHierarchy') is True and comp(lines[0], 'FullScreenAd')['format'] == 'APPOPEN'" \
    "a return to focus shows an app-open ad"
check focus "lines[-1].get('found') is False or lines[-1].get('activeInHierarchy') is False" "the close button closes it"
ASSETS="$(cd "$(dirname "$0")/../../assets" && pwd)"
python3 - "$WORK/focus-data" "$ASSETS" "$WORK/focus.out" "$WORK/focus.err" <<'PY' || fail "the impression is not in both logs as it should be"
import json, sys, os
folder, assets, out, err = sys.argv[1:5]
network = json.load(open(os.path.join(assets, "Ads", "AdNetwork.json")))
inventory = json.load(open(os.path.join(assets, "Ads", "Inventory.json")))["ads"]
events = [json.loads(l) for l in open(os.path.join(folder, "analytics.jsonl"))]
impressions = [e for e in events if e["event"] == "ad_impression"]
records = [json.loads(l) for l in open(os.path.join(folder, "attribution.jsonl"))]
problems = []
if len(impressions) < 2 or len(records) != len(impressions):
    problems.append(f"{len(impressions)} impressions, {len(records)} revenue records")
# The last impression is the app-open ad closed after the return to focus.
params = impressions[-1]["params"]
names = [p[0] for p in params]
if names != ["ad_platform", "ad_source", "ad_unit_name", "ad_format", "value", "currency"]:
    problems.append(f"parameters {names}")
value = dict(params)
served = [ad for ad in inventory if ad["network"] == value.get("ad_source") and "app_open" in ad["ecpm"]]
if value.get("ad_platform") != "applovin_max_sdk": problems.append("ad_platform")
if value.get("ad_unit_name") != network["adUnits"]["app_open"]: problems.append("ad_unit_name")
if value.get("ad_format") != "APPOPEN": problems.append("ad_format")
if value.get("currency") != "USD": problems.append("currency")
if not served or not isinstance(value.get("value"), float) or abs(value["value"] - served[0]["ecpm"]["app_open"] / 1000) > 1e-12:
    problems.append("value is not the serving house ad's eCPM / 1000")
record = records[-1]
wanted = {"source": "applovin_max_sdk", "revenue": value.get("value"), "currency": "USD",
          "network": value.get("ad_source"), "ad_unit": value.get("ad_unit_name"), "placement": ""}
if any(record.get(k) != v for k, v in wanted.items()): problems.append(f"revenue record {record}")
# The SDK key is a credential: in no log and no file the run wrote.
key = network["sdkKey"]
for path in [out, err] + [os.path.join(folder, f) for f in os.listdir(folder)]:
    if os.path.isfile(path) and key in open(path, errors="replace").read():
        problems.append(f"the SDK key is in {path}")
if problems: print(*problems, sep="\n", file=sys.stderr)
sys.exit(1 if problems else 0)
PY
echo "ads_focus: ok"
