#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and UndefinedBehaviorSanitizer
# and runs every test headless.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/tools/install-deps.sh" $(cat "$root/tools/packages.txt") desktop-file-utils appstream dpkg dpkg-dev
cmake -S "$root" -B "$root/build-test" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DGAVELRY_SANITIZE=ON
cmake --build "$root/build-test" -j2
cd "$root/build-test"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j2
