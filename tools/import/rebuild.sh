#!/usr/bin/env bash
# Rebuilds the shipped table assets from their tab-separated sources with honkaroo-import:
#   assets/Config/ConfigColor.tsv     -> assets/Config/ConfigColor.json
#   assets/Config/ConfigMiniGame.tsv  -> assets/Config/ConfigMiniGame.json
# Usage: tools/import/rebuild.sh [BUILD_DIR]   (default: build; configured if needed)
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${1:-$repo/build}"

if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$repo" -B "$build" -G Ninja
fi
cmake --build "$build" --target honkaroo-import

tool="$build/tools/import/honkaroo-import"
config="$repo/assets/Config"
for table in ConfigColor ConfigMiniGame; do
    "$tool" --assets "$repo/assets" "$table" "$config/$table.tsv" "$config/$table.json"
done
