# The home list: a category opens its sounds in the overlay, back closes it and deactivates its
# items, a smaller category after a larger one shows only its own sounds, leaving the tab fades
# the overlay out with the panel, and a tap waits for the interstitial to close.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/screens_common.bash"

OVERLAY='/Canvas/Views/StartView(Clone)/Safe/Panels/Home/Category'
ITEMS="$OVERLAY/Column/Sounds/Content"

seed_data overlay
run_script overlay <<SCRIPT
advance 6
tap HomeContent._parentContent[0]
advance 0.3
print $OVERLAY
print $ITEMS
print MiniContent._txtTitle
print $ITEMS[0][3]
tap MiniContent._btnBack
print $OVERLAY
advance 0.3
print $OVERLAY
print $ITEMS
tap HomeContent._parentContent[2]
advance 0.3
tap StartView._btnHot
print $OVERLAY
advance 0.3
print $OVERLAY
print $ITEMS
print StartView._homeContent
SCRIPT
check overlay "comp(lines[0], 'CanvasGroup')['alpha'] == 1.0 and comp(lines[0], 'CanvasGroup')['blocksRaycasts']" \
    "the first category's overlay is shown"
check overlay "lines[1]['activeChildCount'] == 8 and comp(lines[2], 'Text')['text'] == 'Air Horns'" \
    "it lists the eight air horns"
check overlay "comp(lines[3], 'Text')['text'] == 'Air Horn'" "in their topic's order"
check overlay "not comp(lines[4], 'CanvasGroup')['blocksRaycasts']" "back lets touches through at once"
check overlay "comp(lines[5], 'CanvasGroup')['alpha'] == 0.0 and lines[6]['activeChildCount'] == 0 and lines[5]['activeSelf']" \
    "then the overlay is faded out, its items deactivated, its object still active"
check overlay "not comp(lines[7], 'CanvasGroup')['blocksRaycasts']" "leaving the tab closes the overlay at once"
check overlay "(comp(lines[8], 'CanvasGroup')['alpha'] == 0.0 and lines[9]['activeChildCount'] == 0
and not lines[10]['activeSelf'])" "and fades it out with the home panel"

# A category of 8 sounds, then one of 5: exactly 5 items show.
five_sound_assets
seed_data five
run_script five --assets "$WORK/assets" <<SCRIPT
advance 6
tap HomeContent._parentContent[0]
advance 0.3
print $ITEMS
tap MiniContent._btnBack
advance 0.3
tap HomeContent._parentContent[9]
advance 0.3
print MiniContent._txtTitle
print $ITEMS
SCRIPT
check five "lines[0]['activeChildCount'] == 8" "the first category has 8 sounds"
check five "comp(lines[1], 'Text')['text'] == 'Five' and lines[2]['activeChildCount'] == 5 and lines[2]['childCount'] == 8" \
    "the five-sound category shows exactly 5 of the 8 items"

# With ads: the app-open ad of the start is closed; once the spacing after it has passed, the
# tap first shows an interstitial and the overlay opens when that is closed.
seed_data gate false
run_script gate <<SCRIPT
advance 10
print FullScreenAd
tap FullScreenAd._btnClose
advance 31
tap HomeContent._parentContent[0]
advance 0.5
print FullScreenAd
print $OVERLAY
advance 5.5
tap FullScreenAd._btnClose
advance 0.5
print FullScreenAd
print $OVERLAY
SCRIPT
check gate "lines[0].get('activeInHierarchy')" "the start shows an app-open ad"
check gate "lines[1].get('activeInHierarchy') and comp(lines[2], 'CanvasGroup')['alpha'] == 0.0" \
    "the tap brings an interstitial up and the overlay waits"
check gate "not lines[3].get('found', True) and comp(lines[4], 'CanvasGroup')['alpha'] == 1.0" \
    "closing it opens the category"
echo "screens_home: ok"
