#!/usr/bin/env bash
# Installs the build into a staging folder and checks that every file lands where a desktop
# expects it and validates; then builds the Debian package and checks its contents and depends.
set -euo pipefail
build="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR="$tmp/root" cmake --install "$build" --prefix /usr > /dev/null
expected=(
    usr/bin/gavelry
    usr/share/applications/org.norvane.Gavelry.desktop
    usr/share/metainfo/org.norvane.Gavelry.metainfo.xml
    usr/share/icons/hicolor/scalable/apps/org.norvane.Gavelry.svg
)
for size in 16 22 24 32 48 64 128 256; do
    expected+=("usr/share/icons/hicolor/${size}x${size}/apps/org.norvane.Gavelry.png")
done
for file in "${expected[@]}"; do
    [ -s "$tmp/root/$file" ] || fail "not installed: /$file"
done
desktop-file-validate "$tmp/root/usr/share/applications/org.norvane.Gavelry.desktop" ||
    fail "desktop entry does not validate"
appstreamcli validate --no-net "$tmp/root/usr/share/metainfo/org.norvane.Gavelry.metainfo.xml" ||
    fail "metainfo does not validate"

(cd "$tmp" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/package" > /dev/null)
deb="$(ls "$tmp"/package/*.deb)"
dpkg-deb -c "$deb" | awk '{print $6}' > "$tmp/contents"
for file in "${expected[@]}"; do
    grep -qx "./$file" "$tmp/contents" || fail "not in the package: /$file"
done
depends="$(dpkg-deb -f "$deb" Depends)"
for package in libqt6widgets6 libqt6network6 libqt6svg6 qt6-qpa-plugins liblz4-1; do
    grep -q "$package" <<< "$depends" || fail "the package does not depend on $package"
done
echo "1 passed, 0 failed"
