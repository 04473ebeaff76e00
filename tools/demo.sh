#!/usr/bin/env bash
# Installs what is missing, builds Gavelry and the demo auction house, starts the house on
# 127.0.0.1:8642 and Gavelry in the current working directory; the house stops with Gavelry.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/tools/install-deps.sh" $(cat "$root/tools/packages.txt")
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DGAVELRY_BUILD_TESTS=OFF
cmake --build "$root/build" -j2 --target gavelry gavelry-demo-house
"$root/build/tools/demo-house/gavelry-demo-house" &
house=$!
trap 'kill $house 2>/dev/null' EXIT
echo "Add lots from http://127.0.0.1:8642/ (for instance http://127.0.0.1:8642/lot/1001)."
"$root/build/app/gavelry" "$@"
