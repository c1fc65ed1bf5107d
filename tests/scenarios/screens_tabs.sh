# The start view's tabs: each tab in turn shows exactly its panel, opaque, with only its icon
# highlighted; the current tab's button changes nothing; a panel being hidden takes no tap;
# the hot list holds 10 to 14 sounds drawn by the seed.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/screens_common.bash"

state() {
    for field in _homeContent _hotContent _favourContent _memeContent _iconHome _iconHot _iconFavourist _iconMeme; do
        echo "print StartView.$field"
    done
}

seed_data tabs
{
    echo "advance 6"
    state
    for tab in _btnHot _btnFavourist _btnMeme _btnHome _btnHome; do
        echo "tap StartView.$tab"
        echo "advance 0.3"
        state
        if [ $tab = _btnHot ]; then echo "print HotContent._parentContents"; fi
    done
} | run_script tabs

# The hot list's container came out after step 1; drop it, then lines[8k .. 8k+7] are the four
# panels and the four icons after the k-th step.
check tabs "10 <= lines[16]['activeChildCount'] <= 14 and lines[16]['childCount'] == lines[16]['activeChildCount']" \
    "the hot list holds 10 to 14 sounds"
for step in 0:0 1:1 2:2 3:3 4:0 5:0; do
    IFS=: read -r k shown <<<"$step"
    check tabs "(
[l['activeSelf'] for l in (lines[:16] + lines[17:])[8*$k:8*$k+4]] == [i == $shown for i in range(4)]
and comp((lines[:16] + lines[17:])[8*$k+$shown], 'CanvasGroup')['alpha'] == 1.0
and comp((lines[:16] + lines[17:])[8*$k+$shown], 'CanvasGroup')['interactable']
and all(max(abs(x - y) for x, y in zip(comp(l, 'Image')['color'],
                                         [1.0, 0.792, 0.243, 1.0] if i == $shown else [1.0, 1.0, 1.0, 1.0])) < 1e-3
        for i, l in enumerate((lines[:16] + lines[17:])[8*$k+4:8*$k+8])))" "after step $k only panel $shown is shown and its icon alone is lit"
done

# A panel on its way out stops taking touches at once: a tap on a home tile while home fades
# out (and hot fades in above it, not yet usable) opens nothing; once hot is in, the same spot
# opens the hot sound there.
seed_data hiding
run_script hiding <<'SCRIPT'
advance 6
tap StartView._btnHot
print StartView._homeContent
tap HomeContent._parentContent[0]
advance 0.5
print /Canvas/Views/StartView(Clone)/Safe/Panels/Home/Category
print PlayView
tap HotContent._parentContents[0]
advance 0.5
print PlayView
SCRIPT
check hiding "(lines[0]['activeSelf'] and not comp(lines[0], 'CanvasGroup')['interactable']
and not comp(lines[0], 'CanvasGroup')['blocksRaycasts'])" "the hidden panel is still fading but takes no touch"
check hiding "comp(lines[1], 'CanvasGroup')['alpha'] == 0.0 and not lines[2].get('found', True)" \
    "the tap on the fading home tile opened nothing"
check hiding "lines[3]['activeInHierarchy']" "the hot list takes the tap once it is in"

# The draw depends on the seed.
hot_titles() {
    echo "advance 6"
    echo "tap StartView._btnHot"
    echo "advance 0.3"
    for i in $(seq 0 13); do echo "print HotContent._parentContents[$i][3]"; done
}
for seed in 7 11; do
    seed_data "hot-$seed"
    hot_titles | run_script "hot-$seed" --seed "$seed"
done
titles() {
    python3 - "$WORK/$1.out" <<'PY'
import json, sys
for l in open(sys.argv[1]):
    if l.startswith("{"):
        state = json.loads(l)
        if state.get("found", True):
            print(next(c for c in state["components"] if c["type"] == "Text")["text"])
PY
}
[ "$(titles hot-7)" != "$(titles hot-11)" ] || fail "seeds 7 and 11 drew the same hot list"
[ "$(titles hot-7 | wc -l)" -ge 10 ] || fail "seed 7 drew fewer than 10 hot sounds"
echo "screens_tabs: ok"
