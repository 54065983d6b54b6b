#!/usr/bin/env bash
# Fails when a tracked C or C++ source differs from the root .clang-format style, naming each file.
# Fix with: clang-format -i <file>…   (tools/check.sh runs this first.)
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -z -- '*.c' '*.cc' '*.cpp' '*.h' '*.hpp' |
    xargs -0 -r -n 40 -P "$(nproc)" clang-format --dry-run -Werror --ferror-limit=1 ||
    { echo "check_format: run clang-format -i on the files named above" >&2; exit 1; }
