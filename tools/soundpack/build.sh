#!/usr/bin/env bash
# Regenerates assets/Sounds, assets/Topics and the catalogue tables, then checks
# the result. Needs sox (with Ogg Vorbis), fluidsynth, fluid-soundfont-gm and
# espeak-ng; any extra arguments go to build.py (for example --only cow_moo).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
export PYTHONDONTWRITEBYTECODE=1
for tool in sox soxi fluidsynth espeak-ng python3; do
    command -v "$tool" >/dev/null || { echo "build.sh: $tool is not installed" >&2; exit 1; }
done
[ -f /usr/share/sounds/sf2/FluidR3_GM.sf2 ] || { echo "build.sh: fluid-soundfont-gm is not installed" >&2; exit 1; }
python3 "$here/build.py" "$@"
if [ "$#" -eq 0 ]; then
    python3 "$here/check.py"
fi
