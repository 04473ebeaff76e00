#!/usr/bin/env bash
# Installs what is missing, builds Gavelry and starts it in the current working directory.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/tools/install-deps.sh" $(cat "$root/tools/packages.txt")
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DGAVELRY_BUILD_TESTS=OFF
cmake --build "$root/build" -j2 --target gavelry
exec "$root/build/app/gavelry" "$@"
