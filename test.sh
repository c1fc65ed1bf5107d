#!/usr/bin/env bash
# Installs what is needed, builds everything and runs all tests.
#   bash test.sh              the suite
#   bash test.sh --sanitize   the suite under AddressSanitizer and UndefinedBehaviorSanitizer
# HONKAROO_LONG_TESTS=1 turns on the long modes (crash-safety loops, soak).
set -euo pipefail
cd "$(dirname "$0")"

build=build
flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [ "${1:-}" = "--sanitize" ]; then
    build=build-asan
    flags=(-DCMAKE_BUILD_TYPE=Debug -DHONKAROO_SANITIZE=ON)
fi

bash tools/setup.sh
cmake -S . -B "$build" -G Ninja "${flags[@]}" >/dev/null
cmake --build "$build"
cd "$build"
ctest --output-on-failure -j "$(nproc)" --timeout 600
