#!/bin/sh
# Takes every picture (every scene, both sizes, every language) N times in one process with
# criticals fatal, and checks each screen's frames against the toolkit's own constraint solver
# (vemo-pictures --solver-check): a long soak of the display's layout, run by hand (it takes hours
# on a busy machine, too long for the suite). Exits non-zero on any failure, critical or crash.
# A set the toolkit's solver failed on (its criticals are recorded during the check, not fatal)
# is kept: the output folder stays, with the pictures taken out, and its path is said at the end.
# Usage: pictures-soak.sh <path to xvfb-run> <path to vemo-pictures> [N (default 20)] [filters...]
xvfb="$1"
tool="$2"
repeat="${3:-20}"
shift 3 2>/dev/null || shift $#
dir=$(mktemp -d) || exit 1
keep() {
    rm -f "$dir"/*.png
    if ls "$dir"/*.toolkit-set.txt >/dev/null 2>&1; then
        echo "pictures-soak: the sets the toolkit's solver was handed when it failed are in $dir"
    else
        rm -rf "$dir"
    fi
}
trap keep EXIT
G_DEBUG=fatal-criticals "$xvfb" -a "$tool" --out "$dir" --repeat "$repeat" --solver-check "$@"
