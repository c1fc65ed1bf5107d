# Escape, the back key, answers the topmost thing, one press at a time. A table of cases, each
# a press of Escape on a screen and what must be on screen after it:
#   ad counting down   the ad stays, nothing opens behind it
#   ad closable        the ad closes, nothing opens behind it
#   plain start view   the quit question opens
#   quit question      it answers No
#   open category      the category closes, no question
#   player             nothing happens (the back key does nothing on the player)
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/screens_common.bash"

ESCAPE='key Escape down
key Escape up
advance 0.5'
STATE='print FullScreenAd
print DialogExit
print MiniContent
print PlayView'

seed_data escape false
run_script escape <<SCRIPT
advance 7.5
print case:ad-counting-down
$STATE
$ESCAPE
$STATE
advance 6
print case:ad-closable
$ESCAPE
$STATE
print case:plain-start-view
$ESCAPE
$STATE
print case:quit-question
$ESCAPE
$STATE
tap HomeContent._parentContent[0]
advance 0.5
print case:open-category
$STATE
$ESCAPE
$STATE
tap HomeContent._parentContent[0]
advance 0.5
tap MiniContent._parentContent[0]
advance 0.6
print case:player
$ESCAPE
$STATE
SCRIPT

python3 - "$WORK/escape.out" <<'PY' || fail "escape: the back key did not answer the topmost thing"
import json, sys
lines = [json.loads(l) for l in open(sys.argv[1]) if l.startswith("{")]
cases, current = {}, None
for l in lines:
    if l.get("found") is False and l["address"].startswith("case:"):
        current = l["address"][5:]
        cases[current] = []
    else:
        cases[current].append(l)
def shown(l):
    return l.get("activeInHierarchy", False)
def state(group):  # what is in front after the press: ad, question, category open, player
    ad, question, category, player = group[-4:]
    open_category = shown(category) and next(c for c in category["components"] if c["type"] == "CanvasGroup")["blocksRaycasts"]
    return {"ad": shown(ad), "question": shown(question), "category": open_category, "player": shown(player)}
expected = {
    "ad-counting-down": {"ad": True, "question": False, "category": False, "player": False},
    "ad-closable": {"ad": False, "question": False, "category": False, "player": False},
    "plain-start-view": {"ad": False, "question": True, "category": False, "player": False},
    "quit-question": {"ad": False, "question": False, "category": False, "player": False},
    "open-category": {"ad": False, "question": False, "category": False, "player": False},
    "player": {"ad": False, "question": False, "category": False, "player": True},
}
problems = []
before = state(cases["ad-counting-down"][:4])
if not before["ad"]: problems.append("no ad was counting down at the first press")
if not state(cases["open-category"][:4])["category"]: problems.append("the category was not open before its press")
for name, want in expected.items():
    got = state(cases[name])
    if got != want: problems.append(f"{name}: {got}, wanted {want}")
if problems: print(*problems, sep="\n", file=sys.stderr)
sys.exit(1 if problems else 0)
PY
echo "desktop_escape: ok"
