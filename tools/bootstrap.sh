#!/usr/bin/env bash
# Installs the Debian packages the build, tests and benchmarks need, when any is missing.
# Idempotent: quiet when everything is there; runs `apt-get update` only when something must be installed.
set -euo pipefail

packages=(
  g++ cmake make pkg-config python3 clang-format
  libcurl4-openssl-dev libicu-dev nlohmann-json3-dev rapidjson-dev libplist++-dev libplist-dev libssl-dev
  libcpp-httplib-dev libgtest-dev libgmock-dev libbenchmark-dev
)
# The real web engine behind 3-D Secure (on unless VEMO_WITH_WEB_ENGINE=0) and the virtual display
# its tests run in.
if [[ "${VEMO_WITH_WEB_ENGINE:-1}" == 1 ]]; then packages+=(libwebkitgtk-6.0-dev xvfb xauth); fi
# The GTK 4 display component and its tests' real input (XTest through libxdo; xclip owns the
# clipboard as another program) on a virtual display (on unless VEMO_WITH_DISPLAY=0).
if [[ "${VEMO_WITH_DISPLAY:-1}" == 1 ]]; then packages+=(libgtk-4-dev libxdo-dev xdotool xclip xvfb xauth); fi
# GLPK's exact LP solver, the reference the display's constraint solver is tested against (tests only).
if [[ "${VEMO_WITH_DISPLAY:-1}" == 1 ]]; then packages+=(libglpk-dev); fi
# The fuzz targets build with clang and its libFuzzer runtime; only when asked.
if [[ "${VEMO_WITH_FUZZ:-0}" == 1 ]]; then packages+=(clang libclang-rt-14-dev); fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "bootstrap: installing ${missing[*]}"
sudo_cmd=()
[[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
