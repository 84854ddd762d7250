#!/usr/bin/env bash
# Packaging: `cmake --install` lays out a game that runs from where it was put, and `cpack -G DEB` makes a
# package whose unpacked tree runs too (binary, assets, fonts, desktop entry, icons).
set -euo pipefail
bin="$1"
build="$(cd "$(dirname "$bin")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/prefix" >/dev/null
for f in bin/digsite share/applications/digsite.desktop share/icons/hicolor/256x256/apps/digsite.png \
         share/digsite/assets/scenes/build.json share/digsite/fonts/DejaVuSans.ttf \
         share/digsite/fonts/interface-font.atlas; do
    [ -e "$work/prefix/$f" ] || { echo "install: $f is missing"; exit 1; }
done
grep -q '^Exec=digsite$' "$work/prefix/share/applications/digsite.desktop" || { echo "install: desktop entry"; exit 1; }
"$work/prefix/bin/digsite" --headless --run-for 1 --data-dir "$work/data" >/dev/null || { echo "install: the installed game does not run"; exit 1; }

(cd "$build" && cpack -G DEB -B "$work/deb" >/dev/null 2>&1)
deb="$(ls "$work"/deb/digsite_*.deb)"
# Read the control data first: grep -q closing the pipe early would fail the pipeline under pipefail.
control="$(dpkg-deb -I "$deb")"
grep -q 'Depends:.*libsdl2' <<< "$control" || { echo "package: no library dependencies"; exit 1; }
dpkg-deb -x "$deb" "$work/root"
"$work/root/usr/bin/digsite" --headless --run-for 1 --data-dir "$work/data2" >/dev/null || { echo "package: the unpacked game does not run"; exit 1; }
echo "package: $(basename "$deb") installs and runs"
