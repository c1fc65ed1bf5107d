#!/usr/bin/env bash
# Installs what is needed, builds Honkaroo and runs it: in a window where there is a display,
# otherwise a headless guided tour that writes screenshots and an audio capture to a folder.
# Extra arguments go to the program (see ./build/honkaroo --help).
set -euo pipefail
cd "$(dirname "$0")"

bash tools/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target honkaroo

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec ./build/honkaroo "$@"
else
    mkdir -p honkaroo-tour
    exec ./build/honkaroo --tour honkaroo-tour --audio-out honkaroo-tour/tour.wav "$@"
fi
