# The Debian package: `cpack -G DEB` from the build folder writes it, and the checks a
# distribution runs pass: lintian finds no error, appstreamcli validates the AppStream file,
# desktop-file-validate the desktop entry. It holds the program, its assets, the icons at every
# size, the manual page, the copyright file and the changelog, and depends on the libraries
# shlibdeps found, on SDL_image (opened at run time) and on the fonts. The package stays in the
# build folder's package-test/ for scenario.package_extract.
source "$(dirname "$0")/lib.sh"

for tool in cpack dpkg-deb lintian appstreamcli desktop-file-validate; do
    command -v "$tool" >/dev/null || fail "$tool is missing (tools/setup.sh installs it)"
done
build="$(dirname "$HONKAROO")"
out="$build/package-test"
rm -rf "$out"
(cd "$build" && cpack -G DEB -B "$out" >"$WORK/cpack.log" 2>&1) || { cat "$WORK/cpack.log" >&2; fail "cpack -G DEB failed"; }
debs=("$out"/honkaroo_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack wrote no single honkaroo_*.deb: $(ls "$out")"
deb="${debs[0]}"
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"

dpkg-deb -c "$deb" | awk '{ print $NF }' | sed 's|^\./|/|' >"$WORK/files.txt"
for f in /usr/bin/honkaroo /usr/share/honkaroo/assets/Scenes/0.Boot.json /usr/share/applications/honkaroo.desktop \
         /usr/share/man/man1/honkaroo.1.gz /usr/share/doc/honkaroo/copyright /usr/share/doc/honkaroo/changelog.gz; do
    grep -qx "$f" "$WORK/files.txt" || fail "the package has no $f"
done
for size in 48 64 128 256 512; do
    grep -qx "/usr/share/icons/hicolor/${size}x${size}/apps/honkaroo.png" "$WORK/files.txt" ||
        fail "the package has no ${size}px icon"
done
metainfo="$(grep '^/usr/share/metainfo/.*\.metainfo\.xml$' "$WORK/files.txt")" || fail "the package has no metainfo file"
! grep -E '\.tsv$|/README\.md$' "$WORK/files.txt" || fail "authoring files went into the package"

depends="$(dpkg-deb -f "$deb" Depends)"
for dep in libsdl2-2.0-0 libsdl2-image-2.0-0 libopenal libsndfile1 libsystemd0 fonts-dejavu-core fonts-noto-color-emoji; do
    grep -q "$dep" <<<"$depends" || fail "Depends lacks $dep: $depends"
done

# Errors fail the test; every other tag is printed, for a person to judge.
lintian --fail-on error --display-info "$deb" >"$WORK/lintian.txt" 2>&1 || { cat "$WORK/lintian.txt" >&2; fail "lintian found errors"; }
if [ -s "$WORK/lintian.txt" ]; then echo "lintian:"; sed 's/^/  /' "$WORK/lintian.txt"; fi

mkdir "$WORK/root"
dpkg-deb -x "$deb" "$WORK/root"
appstreamcli validate --no-net "$WORK/root$metainfo" >"$WORK/appstream.txt" 2>&1 ||
    { cat "$WORK/appstream.txt" >&2; fail "appstreamcli validate found problems"; }
desktop-file-validate "$WORK/root/usr/share/applications/honkaroo.desktop" >"$WORK/desktop.txt" 2>&1 ||
    { cat "$WORK/desktop.txt" >&2; fail "desktop-file-validate found problems"; }
grep -q '^StartupWMClass=honkaroo$' "$WORK/root/usr/share/applications/honkaroo.desktop" || fail "no StartupWMClass"
for size in 48 64 128 256 512; do
    [ "$(identify -format '%wx%h' "$WORK/root/usr/share/icons/hicolor/${size}x${size}/apps/honkaroo.png")" = "${size}x${size}" ] ||
        fail "the ${size}px icon is not ${size} pixels square"
done
echo "package_deb: ok"
