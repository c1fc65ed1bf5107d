# Authored files speak: each mistake in a template gives exactly one line naming the file, the
# object and the key. A key that names no field, or a reference to an object that is not there,
# is a warning and the app runs on with that field unbound; a value of the wrong type is the
# build's error. The files as shipped give no warning at all.
source "$(dirname "$0")/lib.sh"

source_assets="$(cd "$(dirname "$0")/../../assets" && pwd)"

# To the start view and through its tabs, as shipped.
run_script shipped <<'SCRIPT'
ads fill off
advance 6
tap StartView._btnHot
advance 0.5
print StartView._btnHot
quit
SCRIPT
if grep -q '^warning: \|^error: ' "$WORK/shipped.err"; then
    cat "$WORK/shipped.err" >&2
    fail "the shipped assets give warnings or errors"
fi
check shipped "lines[0].get('found', True)" "the hot tab is bound as shipped"

# name | edit of View/StartView.json (sed) | the one line's prefix and what it names, |-separated
cases=(
    'renamed|s/"_btnHot":/"_btnHott":/|^warning: |View/StartView.json: object "StartView", component StartView|"_btnHott" names no field'
    'wrong-type|s/"_btnHot": {"ref": "Safe\/TabBar\/Tabs\/Hot"}/"_btnHot": "Hot"/|^error: |View/StartView.json/StartView: StartView._btnHot|expected a reference'
    'dangling|s/"_btnHot": {"ref": "Safe\/TabBar\/Tabs\/Hot"}/"_btnHot": {"ref": "Safe\/TabBar\/Tabs\/Hoot"}/|^warning: |View/StartView.json/StartView: StartView._btnHot|no object at "Safe/TabBar/Tabs/Hoot"'
)
for entry in "${cases[@]}"; do
    IFS='|' read -r name edit mentions <<<"$entry"
    # A copy of the assets with its own View folder, edited.
    mkdir -p "$WORK/$name-assets/View"
    for asset in "$source_assets"/*; do
        [ "$(basename "$asset")" = View ] || ln -s "$asset" "$WORK/$name-assets/"
    done
    cp "$source_assets"/View/*.json "$WORK/$name-assets/View/"
    sed -i "$edit" "$WORK/$name-assets/View/StartView.json"
    cmp -s "$source_assets/View/StartView.json" "$WORK/$name-assets/View/StartView.json" &&
        fail "$name: the edit did not take"

    run_script "$name" --assets "$WORK/$name-assets" <<'SCRIPT'
ads fill off
advance 6
print StartView._btnHot
print StartView
quit
SCRIPT
    grep '^warning: \|^error: ' "$WORK/$name.err" >"$WORK/$name.lines" || true
    [ "$(wc -l <"$WORK/$name.lines")" = 1 ] || {
        cat "$WORK/$name.err" >&2
        fail "$name: $(wc -l <"$WORK/$name.lines") warnings or errors, not one"
    }
    line="$(cat "$WORK/$name.lines")"
    IFS='|' read -r -a wanted <<<"$mentions"
    for mention in "${wanted[@]}"; do
        grep -q -- "$mention" <<<"$line" || fail "$name: the line does not name $mention: $line"
    done
done
check renamed "lines[0].get('found') is False and lines[1]['activeInHierarchy']" \
    "a renamed key leaves the hot tab unbound and the start view still comes up"
check dangling "lines[0].get('found') is False and lines[1]['activeInHierarchy']" \
    "a reference to nothing leaves the hot tab unbound and the start view still comes up"
