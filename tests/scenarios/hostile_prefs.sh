# Whatever is found where prefs.json should be, the app starts on the right data and nothing
# hangs: deep nesting, a FIFO, a link to /dev/zero and a folder are set aside whole (the app
# starts on fresh preferences and writes a plain file); a link to a real file (a dotfiles setup)
# is read and written through, the link kept and the file it leads to replaced in its own folder
# (and so is notifications.json).
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/screens_common.bash"

# Adds Bruh to the favourites and quits; the favourites tab is printed first.
cat >"$WORK/add-bruh.script" <<'SCRIPT'
ads fill off
advance 6
print StartView
tap StartView._btnFavourist
advance 0.3
print FavouristContent._parentContents
tap StartView._btnMeme
advance 0.3
tap MemeContent._parentContents[0]
advance 0.5
tap PlayView._btnFavour
quit
SCRIPT

# run NAME: the script on $WORK/NAME-data, within 120 s.
run() {
    if ! timeout 120 "$HONKAROO" --headless --seed 7 --data-dir "$WORK/$1-data" --script "$WORK/add-bruh.script" \
        >"$WORK/$1.out" 2>"$WORK/$1.err"; then
        cat "$WORK/$1.err" >&2
        fail "$1: the run failed or hung"
    fi
    check "$1" "lines[0]['activeInHierarchy']" "$1: the start view comes up"
}

# set_aside NAME KIND: prefs.json was set aside as prefs.json.unreadable-* (still a KIND, per
# `stat -c %F`), one warning names both, and the app wrote a plain prefs.json with Bruh alone.
set_aside() {
    local name="$1" kind="$2" data="$WORK/$1-data" kept
    kept="$(find "$data" -maxdepth 1 -name 'prefs.json.unreadable-*')"
    [ "$(wc -l <<<"$kept")" -eq 1 ] && [ -n "$kept" ] || fail "$name: expected one file set aside, found: $kept"
    [ "$(stat -c %F "$kept")" = "$kind" ] || fail "$name: the kept file is a $(stat -c %F "$kept"), not a $kind"
    grep -q "^warning: preferences $data/prefs.json were not loaded because .*kept the file as $kept" "$WORK/$name.err" ||
        { cat "$WORK/$name.err" >&2; fail "$name: no warning naming the file and where it went"; }
    [ "$(stat -c %F "$data/prefs.json")" = "regular file" ] || fail "$name: prefs.json is not a plain file now"
    [ "$(stored_favourites "$name")" = "Meme|Bruh" ] || fail "$name: favourites $(stored_favourites "$name")"
    check "$name" "lines[1]['activeChildCount'] == 0" "$name: the app started with no favourites"
    echo "$name: set aside as $(basename "$kept") ($kind)"
}

nested() {
    python3 -c 'import sys; n = int(sys.argv[2]); open(sys.argv[1], "w").write("[" * n + "]" * n)' "$1" "$2"
}

mkdir -p "$WORK/nested300-data" && nested "$WORK/nested300-data/prefs.json" 300
run nested300 && set_aside nested300 "regular file"
cmp -s "$WORK/nested300-data/"prefs.json.unreadable-* <(nested /dev/stdout 300) || fail "nested300: the kept file changed"

mkdir -p "$WORK/nested50000-data" && nested "$WORK/nested50000-data/prefs.json" 50000
run nested50000 && set_aside nested50000 "regular file"
[ "$(stat -c %s "$WORK/nested50000-data/"prefs.json.unreadable-*)" -eq 100000 ] || fail "nested50000: the kept file changed"

mkdir -p "$WORK/fifo-data" && mkfifo "$WORK/fifo-data/prefs.json"
run fifo && set_aside fifo "fifo"

mkdir -p "$WORK/devzero-data" && ln -s /dev/zero "$WORK/devzero-data/prefs.json"
run devzero && set_aside devzero "symbolic link"

mkdir -p "$WORK/folder-data/prefs.json" && echo "kept" >"$WORK/folder-data/prefs.json/notes.txt"
run folder && set_aside folder "directory"
[ "$(cat "$WORK/folder-data/"prefs.json.unreadable-*/notes.txt)" = kept ] || fail "folder: its contents changed"

# A dotfiles setup: the data folder's prefs.json links to a file elsewhere, which holds Oof.
seed_data link true '["Meme|Oof"]'
mkdir -p "$WORK/dotfiles"
mv "$WORK/link-data/prefs.json" "$WORK/dotfiles/honkaroo-prefs.json"
ln -s ../dotfiles/honkaroo-prefs.json "$WORK/link-data/prefs.json"
run link
check link "lines[1]['activeChildCount'] == 1" "link: the app started on the linked file's favourites"
[ -L "$WORK/link-data/prefs.json" ] || fail "link: prefs.json is no longer a link"
[ "$(readlink "$WORK/link-data/prefs.json")" = ../dotfiles/honkaroo-prefs.json ] || fail "link: the link changed"
[ "$(stored_favourites link)" = "$(printf 'Meme|Oof\nMeme|Bruh')" ] || fail "link: favourites $(stored_favourites link)"
[ "$(ls -A "$WORK/dotfiles")" = honkaroo-prefs.json ] || fail "link: left beside the target: $(ls -A "$WORK/dotfiles")"
grep -q '^warning: ' "$WORK/link.err" && { cat "$WORK/link.err" >&2; fail "link: a warning"; }
echo "link: written through to dotfiles/honkaroo-prefs.json, link kept"

# The other files the app replaces go through links the same way: the reminder written at quit.
mkdir -p "$WORK/notify-data"
ln -s ../dotfiles/honkaroo-notifications.json "$WORK/notify-data/notifications.json"
run notify
[ -L "$WORK/notify-data/notifications.json" ] || fail "notify: notifications.json is no longer a link"
grep -q daily_notify "$WORK/dotfiles/honkaroo-notifications.json" || fail "notify: the reminder did not go through the link"
[ "$(ls -A "$WORK/dotfiles" | sort | tr '\n' ' ')" = "honkaroo-notifications.json honkaroo-prefs.json " ] ||
    fail "notify: left beside the target: $(ls -A "$WORK/dotfiles")"
echo "notify: the reminder written through to dotfiles/honkaroo-notifications.json, link kept"
echo "hostile_prefs: ok"
