#!/bin/sh
# Regenerates the README's pictures, docs/pictures/*.png: builds vemo-pictures, renders the main
# screens at phone size in English on a virtual display (xvfb-run), and stores each with a small
# palette (ImageMagick) so the files stay small.
# Usage: tools/pictures.sh [build folder, default build]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
[ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build"
cmake --build "$build" -j 2 --target vemo-pictures
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
xvfb-run -a "$build/tools/pictures/vemo-pictures" --out "$scratch" --size phone --lang en \
  --only card-form-filled --only expiry-keyboard --only selector --only test-cards --only error-banner \
  --only three-d-secure
mkdir -p "$root/docs/pictures"
for picture in "$scratch"/*-phone-en.png; do
  name=$(basename "$picture" -phone-en.png)
  convert "$picture" -strip -dither None -colors 64 "PNG8:$root/docs/pictures/$name.png"
done
ls -l "$root/docs/pictures"
