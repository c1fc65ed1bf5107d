# The interstitial spacing through the driver: the "AdConfig" value until the analytics
# dependency check succeeds, then the remote default of 15; `remote fetch` of a
# remote_config.json holding 40 logs its outcome and makes 40 the next run's spacing; a failed
# check keeps the asset's value. `ads fill off` keeps every later load from filling, and
# `ads fill on` lets the retries fill again.
source "$(dirname "$0")/lib.sh"

ASSETS="$(cd "$(dirname "$0")/../../assets" && pwd)"
asset_delay="$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["AdTimeDelay"])' "$ASSETS/AdConfig.json")"
[ "$asset_delay" != 15 ] && [ "$asset_delay" != 40 ] || fail "the asset's AdTimeDelay must differ from 15 and 40"

mkdir -p "$WORK/fetch-data"
echo '{"config_ad_delay": 40}' >"$WORK/fetch-data/remote_config.json"
run_script fetch <<'SCRIPT'
print AdMgr
advance 1
print AdMgr
remote fetch
advance 0.5
print AdMgr
SCRIPT
check fetch "comp(lines[0], 'AdMgr')['_timeDelayAds'] == $asset_delay" "the spacing starts as the asset's"
check fetch "comp(lines[1], 'AdMgr')['_timeDelayAds'] == 15" "the spacing is 15 once the check succeeded"
check fetch "comp(lines[2], 'AdMgr')['_timeDelayAds'] == 15" "a fetch does not change this run's spacing"
grep -q -F "Fetch completed successfully!" "$WORK/fetch.err" || fail "fetch: no success line in the log"
grep -q -F "Remote data loaded and ready (last fetch time " "$WORK/fetch.err" || fail "fetch: no activation line"

run_script next --data-dir "$WORK/fetch-data" <<'SCRIPT'
advance 1
print AdMgr
SCRIPT
check next "comp(lines[0], 'AdMgr')['_timeDelayAds'] == 40" "the fetched 40 is the next run's spacing"

mkdir -p "$WORK/unavailable-data"
echo '{"dependencyStatus": "UnavailableMissing"}' >"$WORK/unavailable-data/analytics_config.json"
run_script unavailable <<'SCRIPT'
advance 2
print AdMgr
SCRIPT
check unavailable "comp(lines[0], 'AdMgr')['_timeDelayAds'] == $asset_delay" \
    "a failed check keeps the asset's spacing"

# No fill from the first frame: no app-open ad at start-up and none on a return to focus.
# Fill on again: the back-off retries load one, and the next return to focus shows it.
run_script fill <<'SCRIPT'
ads fill off
advance 8
print FullScreenAd
focus false
advance 0.5
focus true
advance 0.5
print FullScreenAd
ads fill on
advance 130
focus false
advance 0.5
focus true
advance 0.5
print FullScreenAd
SCRIPT
check fill "lines[0].get('found') is False and lines[1].get('found') is False" "with fill off no ad is shown"
check fill "lines[2].get('activeInHierarchy') is True and comp(lines[2], 'FullScreenAd')['format'] == 'APPOPEN'" \
    "with fill on again a retry fills and the return to focus shows it"
echo "ads_remote: ok"
