# `cmake --install` to any prefix gives a program that finds its assets from any working
# directory and reaches the start view on its own.
source "$(dirname "$0")/lib.sh"

build="$(dirname "$HONKAROO")"
cmake --install "$build" --prefix "$WORK/prefix" >/dev/null
for f in bin/honkaroo share/honkaroo/assets/Scenes/0.Boot.json share/applications/honkaroo.desktop \
         share/icons/hicolor/512x512/apps/honkaroo.png; do
    [ -e "$WORK/prefix/$f" ] || fail "the install has no $f"
done
grep -q '^Exec=honkaroo$' "$WORK/prefix/share/applications/honkaroo.desktop" || fail "desktop entry"

cd /
HONKAROO="$WORK/prefix/bin/honkaroo"
run_script installed <<'SCRIPT'
advance 6
print StartView
SCRIPT
check installed "lines[0].get('activeInHierarchy') is True" "the installed program reaches the start view"
echo "install: ok"
