# Favourites: a meme sound is stored as "Meme|<name>", a category sound as "<title>|<name>";
# after a restart the favourites tab lists them and hides the placeholder; an entry that names
# a missing sound gets no item while the others keep their palette colours; toggling twice
# leaves the list as it was, and a marked sound toggled twice moves to the end.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/screens_common.bash"

seed_data mark
run_script mark <<'SCRIPT'
advance 6
tap StartView._btnFavourist
advance 0.3
print FavouristContent._noFavor
tap StartView._btnMeme
advance 0.3
tap MemeContent._parentContents[0]
advance 0.5
tap PlayView._btnFavour
print PlayView._iconFavour
tap PlayView._btnBack
advance 0.5
tap StartView._btnHome
advance 0.3
tap HomeContent._parentContent[0]
advance 0.3
tap MiniContent._parentContent[1]
advance 0.5
tap PlayView._btnFavour
tap PlayView._btnBack
advance 0.5
tap StartView._btnFavourist
advance 0.3
print FavouristContent._parentContents
quit
SCRIPT
check mark "lines[0]['activeSelf']" "with no favourites the placeholder shows"
check mark "comp(lines[1], 'Image')['sprite'] == 'Sprites/UI/heart_red'" "the heart turns on"
check mark "lines[2]['activeChildCount'] == 2" "the list is rebuilt with both on the way back"
[ "$(stored_favourites mark)" = "$(printf 'Meme|Bruh\nAir Horns|Triple Blast')" ] ||
    fail "stored favourites: $(stored_favourites mark | tr '\n' ',')"

run_script restart --data-dir "$WORK/mark-data" <<'SCRIPT'
advance 6
tap StartView._btnFavourist
advance 0.3
print FavouristContent._noFavor
print FavouristContent._parentContents
print FavouristContent._parentContents[0][3]
print FavouristContent._parentContents[1][3]
SCRIPT
check restart "(not lines[0]['activeSelf'] and lines[1]['activeChildCount'] == 2
and comp(lines[2], 'Text')['text'] == 'Bruh' and comp(lines[3], 'Text')['text'] == 'Triple Blast')" \
    "after a restart the favourites tab shows both, placeholder hidden"

seed_data missing true '["Air Horns|Air Horn", "Air Horns|No Such Horn", "Meme|Bruh"]'
run_script missing <<'SCRIPT'
advance 6
tap StartView._btnFavourist
advance 0.3
print FavouristContent._parentContents
print FavouristContent._parentContents[0][1]
print FavouristContent._parentContents[0][3]
print FavouristContent._parentContents[1][1]
print FavouristContent._parentContents[1][3]
print FavouristContent._noFavor
SCRIPT
near() { echo "max(abs(x - y) for x, y in zip(comp(lines[$1], 'Image')['color'], $2)) < 1e-3"; }
check missing "lines[0]['activeChildCount'] == 2 and not lines[5]['activeSelf']" "two items for three entries"
check missing "comp(lines[2], 'Text')['text'] == 'Air Horn' and $(near 1 '[0.9, 0.26, 0.33, 1]')" \
    "the first takes palette colour 0"
check missing "comp(lines[4], 'Text')['text'] == 'Bruh' and $(near 3 '[0.1, 0.55, 0.32, 1]')" \
    "the third keeps palette colour 2"

seed_data toggle true '["Air Horns|Air Horn", "Meme|Oof"]'
run_script toggle <<'SCRIPT'
advance 6
tap StartView._btnMeme
advance 0.3
tap MemeContent._parentContents[0]
advance 0.5
tap PlayView._btnFavour
tap PlayView._btnFavour
print PlayView._iconFavour
tap PlayView._btnBack
advance 0.5
tap StartView._btnHome
advance 0.3
tap HomeContent._parentContent[0]
advance 0.3
tap MiniContent._parentContent[0]
advance 0.5
print PlayView._iconFavour
tap PlayView._btnFavour
tap PlayView._btnFavour
quit
SCRIPT
check toggle "comp(lines[0], 'Image')['sprite'] == 'Sprites/UI/heart_outline'" "an unmarked sound toggled twice is unmarked"
check toggle "comp(lines[1], 'Image')['sprite'] == 'Sprites/UI/heart_red'" "a stored sound opens marked"
[ "$(stored_favourites toggle)" = "$(printf 'Meme|Oof\nAir Horns|Air Horn')" ] ||
    fail "after the toggles: $(stored_favourites toggle | tr '\n' ',')"
echo "screens_favourites: ok"
