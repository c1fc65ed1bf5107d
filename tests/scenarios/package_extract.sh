# The package's program, unpacked into a folder of its own (dpkg-deb -x) and started from /,
# reaches the start view with the assets it came with, not the source tree's.
source "$(dirname "$0")/lib.sh"

command -v strace >/dev/null || fail "strace is missing (tools/setup.sh installs it)"
build="$(dirname "$HONKAROO")"
debs=("$build"/package-test/honkaroo_*.deb)
[ -f "${debs[0]}" ] || fail "no package in $build/package-test (scenario.package_deb builds it)"
dpkg-deb -x "${debs[0]}" "$WORK/root"
source_assets="$(cd "$(dirname "$0")/../../assets" && pwd)"

cd /
HONKAROO="$WORK/root/usr/bin/honkaroo"
# strace records the files the program opens, to see where its assets come from. (LeakSanitizer
# cannot run under a tracer; against a sanitized build the other scenarios check the exit.)
export ASAN_OPTIONS="detect_leaks=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
real="$HONKAROO"
HONKAROO="$WORK/traced"
printf '#!/bin/sh\nexec strace -f -qq -e trace=openat -o "%s" "%s" "$@"\n' "$WORK/opened.txt" "$real" >"$HONKAROO"
chmod +x "$HONKAROO"
run_script unpacked <<'SCRIPT'
advance 6
print StartView
SCRIPT
check unpacked "lines[0].get('activeInHierarchy') is True" "the unpacked program reaches the start view"
grep -q "\"$WORK/root/usr/share/honkaroo/assets/Scenes/1.Main.json\"" "$WORK/opened.txt" ||
    fail "the program did not read its scenes from the package's assets"
! grep -q "\"$source_assets/" "$WORK/opened.txt" || fail "the unpacked program read the source tree's assets"
echo "package_extract: ok"
