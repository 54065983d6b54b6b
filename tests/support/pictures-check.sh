#!/bin/sh
# Renders every picture (every scene, size and language) on a virtual display into a scratch
# folder, then reads them all back: fails naming each picture that is missing or blank.
# Usage: pictures-check.sh <path to xvfb-run> <path to vemo-pictures>
xvfb="$1"
tool="$2"
dir=$(mktemp -d) || exit 1
trap 'rm -rf "$dir"' EXIT
"$xvfb" -a "$tool" --out "$dir"
rendered=$?
"$tool" --check "$dir"
checked=$?
[ "$rendered" = 0 ] && [ "$checked" = 0 ]
