# A list longer than the screen scrolls: seed 6 draws 14 hot sounds, more than fit above the
# tab bar. Dragged up, the last one comes fully into view, the tiles that left the top are cut
# at the list's edge (the heading above stays readable and takes no tap meant for a tile), and
# a tap on a tile opens that tile's sound.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/screens_common.bash"

HOT='/Canvas/Views/StartView(Clone)/Safe/Panels/Hot/Column'
seed_data scroll
run_script scroll --seed 6 <<SCRIPT
advance 6
tap StartView._btnHot
advance 0.4
print $HOT/Grid
print $HOT/Heading
print HotContent._parentContents[13]
drag HotContent._parentContents[4] 0 -400
advance 1
print HotContent._parentContents[13]
print HotContent._parentContents[0]
print HotContent._parentContents[1]
tap-at 270 110
advance 0.6
print PlayView
print HotContent._parentContents[7][3]
tap HotContent._parentContents[7]
advance 0.6
print PlayView._title
SCRIPT
rect="comp(lines[%d], 'RectTransform')['rect']"
grid="$(printf "$rect" 0)" heading="$(printf "$rect" 1)"
check scroll "lines[2]['activeSelf'] and $(printf "$rect" 2)[1] + $(printf "$rect" 2)[3] > $grid[1] + $grid[3]" \
    "before the drag the last sound hangs below the list"
check scroll "$grid[1] <= $(printf "$rect" 3)[1] and $(printf "$rect" 3)[1] + $(printf "$rect" 3)[3] <= $grid[1] + $grid[3] + 0.5" \
    "after the drag the last sound is wholly in the list"
check scroll "$(printf "$rect" 4)[1] < $grid[1] and $heading[1] + $heading[3] <= $grid[1] + 0.5" \
    "the first sound has scrolled up past the list's top edge, below the heading"
check scroll "((lambda r: r[0] <= 270 <= r[0] + r[2] and r[1] <= 110 <= r[1] + r[3])($(printf "$rect" 5))
and $heading[1] <= 110 <= $heading[1] + $heading[3])" "the tap below lands on the heading and on the scrolled-away second tile"
check scroll "lines[6].get('found') is False" "a tap on the heading opens no sound, though a tile has scrolled under it"
check scroll "comp(lines[7], 'Text')['text'] == comp(lines[8], 'Text')['text']" "a tap on a scrolled tile opens its sound"
echo "screens_scroll: ok"
