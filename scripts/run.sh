#!/usr/bin/env bash
# Installs what is missing, builds the program and starts TavrixPro.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/install-deps.sh"
cmake -S "$here" -B "$here/build/release" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_BUILD_TESTS=OFF >/dev/null
# Everything: the program loads its libraries and reads its generated files from its folder.
cmake --build "$here/build/release"
# Started from its own folder, as a desktop starter does, so that its dialogs open there.
cd "$here/build/release/bin"
exec ./TavrixPro "$@"
