#!/usr/bin/env bash
# Fails when a source under the given folders includes a path with "..": such an include is
# resolved from the including file's own folder and steps around the layer include roots.
set -euo pipefail
found=$(grep -rnE --include='*.h' --include='*.cpp' '^\s*#\s*include\s*"[^"]*\.\./' "$@" || true)
if [ -n "$found" ]; then
    echo "relative includes step around the layer roots:"
    echo "$found"
    exit 1
fi
echo "no relative includes under $*"
