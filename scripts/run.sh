#!/usr/bin/env bash
# Installs what is missing, builds the program, installs it into the user's program folder
# (~/TavrixPro, or $TAVRIXPRO_HOME) and starts TavrixPro there.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/install-deps.sh"
# The program and its libraries find each other beside themselves ($ORIGIN), so that the
# installed copy runs without the build tree.
# Only the program, what it loads and the files it reads (and the tool that writes its text
# table): no tests, benchmarks or fuzz targets.
cmake -S "$here" -B "$here/build/release" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_BUILD_TESTS=OFF \
  -DQV_BUILD_BENCH=OFF -DQV_BUILD_FUZZ=OFF -DCMAKE_BUILD_RPATH_USE_ORIGIN=ON >/dev/null
cmake --build "$here/build/release"
# The user's tests, recordings and settings live in the program folder, outside the checkout,
# so a clean build or a new clone never touches them; only the build's own files are replaced.
folder="${TAVRIXPRO_HOME:-$HOME/TavrixPro}"
status=0
python3 "$here/scripts/install_program.py" "$here/build/release" "$folder" || status=$?
# 3: a program runs in the folder and keeps it; the start below brings its window forward.
[ "$status" -eq 0 ] || [ "$status" -eq 3 ] || exit "$status"
# Started from its own folder, as a desktop starter does.
cd "$folder"
exec ./TavrixPro "$@"
