#!/usr/bin/env bash
# Screenshots of the app in real windows of 1280x720 and 1920x1080 on a virtual X display
# (Xvfb), as the README shows them: the home tab, a sound pack and the player. Clicks land where
# a headless run of the same seed puts the widgets.
#   tools/screenshots/window_shots.sh PATH/TO/honkaroo [OUT_DIR]   (default docs/screenshots/desktop)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
OUT="$(realpath -m "${2:-$repo/docs/screenshots/desktop}")"
mkdir -p "$OUT"
source "$repo/tests/scenarios/lib.sh" "$1"
source "$repo/tests/scenarios/screens_common.bash"
source "$repo/tests/scenarios/real_parts.bash"
start_xvfb 2000x1200x24
for size in 1280x720 1920x1080; do
  IFS=x read -r W H <<<"$size"
  seed_data ref-$size
  run_script ref-$size --screen $size <<'S'
advance 6
print @screen
print HomeContent._parentContent[0]
tap HomeContent._parentContent[0]
advance 0.5
print MiniContent._parentContent[1]
S
  read -r SW h0 <<<"$(python3 -c "
import json
l=[json.loads(x) for x in open('$WORK/ref-$size.out') if x.startswith('{')]
print(l[0]['width'], l[0]['height'])")"
  pos() { python3 -c "
import json
l=[json.loads(x) for x in open('$WORK/ref-$size.out') if x.startswith('{')]
r=next(c for c in l[$1]['components'] if c['type']=='RectTransform')['rect']
s=$W/$SW
print(round((r[0]+r[2]/2)*s), round((r[1]+r[3]/2)*s))"; }
  TILE=$(pos 1); SOUND=$(pos 2)
  seed_data win-$size
  ( unset SDL_VIDEODRIVER; exec "$HONKAROO" --data-dir "$WORK/win-$size-data" --seed 7 --screen $size ) >$WORK/app.out 2>&1 &
  APP=$!; track_pid $APP
  WIN="$(timeout 60 xdotool search --sync --onlyvisible --name '^Honkaroo$' | head -n1)"
  eval "$(xdotool getwindowgeometry --shell "$WIN")"
  sleep 9
  import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage $OUT/home_$size.png
  xdotool mousemove --window "$WIN" $TILE click 1; sleep 1.5
  xdotool mousemove --window "$WIN" 5 5; sleep 0.5
  import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage $OUT/category_$size.png
  xdotool mousemove --window "$WIN" $SOUND click 1; sleep 1.5
  xdotool mousemove --window "$WIN" 5 5; sleep 0.5
  import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage $OUT/player_$size.png
  kill $APP; wait $APP || true
done
echo "screenshots in $OUT"
