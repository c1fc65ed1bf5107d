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
check focus "lines[0].get('activeInHierarchy') is True" "a return to focus shows an ad"
check focus "lines[-1].get('found') is False or lines[-1].get('activeInHierarchy') is False" "the close button closes it"
python3 - "$WORK/focus-data" <<'PY' || fail "the impression is not in both logs"
import json, sys, os
folder = sys.argv[1]
events = [json.loads(l) for l in open(os.path.join(folder, "analytics.jsonl"))]
impressions = [e for e in events if "ad_impression" in json.dumps(e)[:60]]
revenue = [json.loads(l) for l in open(os.path.join(folder, "attribution.jsonl"))]
text = json.dumps(impressions[-1])
order = ["ad_platform", "ad_source", "ad_unit_name", "ad_format", "value", "currency"]
positions = [text.find('"' + key + '"') for key in order]
ok = (len(impressions) >= 2 and len(revenue) >= 2 and all(p >= 0 for p in positions)
      and positions == sorted(positions) and "applovin_max_sdk" in text and "USD" in text)
sys.exit(0 if ok else 1)
PY
echo "ads_focus: ok"
