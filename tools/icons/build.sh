#!/usr/bin/env bash
# Renders every icon and interface sprite into assets/Sprites:
#   Categories/<slug>.png, Sounds/<slug>.png   colour emoji (honkaroo-icons), 256 px
#   UI/<name>.png                              white interface sprites (ui_sprites.py)
#   app_icon.png                               the horn emoji on a gradient disc, 512 px
# and the app icon's smaller sizes for the desktop's icon theme into packaging/icons.
# The emoji for each icon come from tools/soundpack/catalogue.py.
#
# Set HONKAROO_ICONS to a built honkaroo-icons to use it; otherwise the renderer is built
# on its own in build-icons/ (or $HONKAROO_ICONS_BUILD), independent of the rest of the tree.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
sprites="$repo/assets/Sprites"
export PYTHONDONTWRITEBYTECODE=1

renderer="${HONKAROO_ICONS:-}"
if [ -z "$renderer" ]; then
    build="${HONKAROO_ICONS_BUILD:-$repo/build-icons}"
    cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$build" --target honkaroo-icons >/dev/null
    renderer="$build/honkaroo-icons"
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Emoji icons. They are all generated, so old ones go first and renamed sounds leave nothing behind.
python3 "$repo/tools/soundpack/catalogue.py" --icon-list > "$work/icons.tsv"
rm -f "$sprites"/Categories/*.png "$sprites"/Sounds/*.png
"$renderer" --list "$work/icons.tsv" --out "$repo/assets" --size 256 --margin 16

# Interface sprites, and the app icon's background disc.
python3 "$here/ui_sprites.py" "$sprites/UI" --app-icon-background "$work/app_background.png" >/dev/null

# App icon: the horn, with a soft shadow, on the disc. Date chunks are left out so a
# rebuild gives the same bytes.
printf 'horn.png\t1F4EF\t512\t110\n' > "$work/app.tsv"
"$renderer" --list "$work/app.tsv" --out "$work" >/dev/null
convert "$work/app_background.png" \
    \( "$work/horn.png" -background black -shadow 45x10+0+10 \) -gravity center -compose over -composite \
    "$work/horn.png" -gravity center -compose over -composite \
    +set date:create +set date:modify -define png:exclude-chunks=date,time PNG32:"$sprites/app_icon.png"
for size in 48 64 128 256; do
    convert "$sprites/app_icon.png" -filter Lanczos -resize "${size}x${size}" \
        +set date:create +set date:modify -define png:exclude-chunks=date,time PNG32:"$repo/packaging/icons/honkaroo-$size.png"
done
echo "icons: $(ls "$sprites"/Categories/*.png | wc -l) category, $(ls "$sprites"/Sounds/*.png | wc -l) sound," \
     "$(ls "$sprites"/UI/*.png | wc -l) interface sprites and app_icon.png"
