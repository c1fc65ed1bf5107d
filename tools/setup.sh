#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the app and the tests need. Safe to run again:
# it installs only what is missing.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config git python3
    libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libopenal-dev libsndfile1-dev nlohmann-json3-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    fonts-dejavu-core fonts-noto-color-emoji
    xvfb xauth xdotool imagemagick sox libsox-fmt-base ffmpeg
    libpulse-dev libebur128-dev libx11-dev libsystemd-dev libpng-dev
    pulseaudio pulseaudio-utils dbus python3-dbusmock x11-utils weston
    dpkg-dev fakeroot lintian appstream desktop-file-utils systemd strace
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
