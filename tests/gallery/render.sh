#!/bin/sh
# Renders the widget gallery headless to BUILD_DIR/gallery.png (closed) and
# BUILD_DIR/gallery-open.png (a button held down and the dropdown open), through the unit test
# that builds it. Usage: tests/gallery/render.sh BUILD_DIR
set -eu
build="${1:?usage: render.sh BUILD_DIR}"
SDL_VIDEODRIVER=dummy "$build/tests/honkaroo_tests" --gtest_filter='Gallery.*'
ls -l "$build"/gallery*.png
