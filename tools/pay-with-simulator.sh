#!/bin/sh
# Pays in a host program against the payment-server simulator on this machine, then stops the
# simulator and removes its files, however the host ends:
#   tools/pay-with-simulator.sh SIMULATOR HOST [DNA_FILE]
# SIMULATOR is vemo-sim (build/tools/vemo-sim in a build with tests), HOST a program taking
# --answer FILE --test-server PORT --test-authority PEM_FILE (examples/gtk-shop, examples/c-pay).
# The simulator's authority and the createPayment answer for DNA_FILE (default: the minimal test
# payment) go to a fresh folder from mktemp. The exit status is the host's.
set -u
if [ $# -lt 2 ] || [ $# -gt 3 ]; then
  echo "usage: $0 SIMULATOR HOST [DNA_FILE]" >&2
  exit 2
fi
sim=$1
host=$2
dna=${3:-$(dirname "$0")/../tests/fixtures/dna/minimal.json}
dir=$(mktemp -d "${TMPDIR:-/tmp}/vemo-pay.XXXXXX") || exit 1
pid=
cleanup() {
  if [ -n "$pid" ]; then
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  fi
  rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

"$sim" --dna "$dna" --ca-out "$dir/ca.pem" --answer-out "$dir/answer.json" >"$dir/sim.out" &
pid=$!
# The simulator prints its port, then the answer once it has written it.
until grep -q '^createPayment ' "$dir/sim.out"; do
  if ! kill -0 "$pid" 2>/dev/null; then
    cat "$dir/sim.out" >&2
    echo "$0: the simulator stopped" >&2
    exit 1
  fi
  sleep 0.1
done
port=$(sed -n 's/^port //p' "$dir/sim.out")
"$host" --answer "$dir/answer.json" --test-server "$port" --test-authority "$dir/ca.pem"
