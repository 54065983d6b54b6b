#!/bin/sh
# The simulator's command line: usage, and clear errors with a non-zero exit for bad input.
# Usage: sim-cli-check.sh <path to vemo-sim>
sim="$1"
dir=$(mktemp -d) || exit 1
trap 'rm -rf "$dir"' EXIT
failures=0

# expect <status> <text expected in the output> <arguments...>
expect() {
  status=$1; text=$2; shift 2
  "$sim" "$@" >"$dir/out" 2>&1
  got=$?
  if [ "$got" != "$status" ] || ! grep -q -- "$text" "$dir/out"; then
    echo "FAILED: vemo-sim $*: exit $got (want $status), output:"; cat "$dir/out"
    failures=$((failures + 1))
  fi
}

expect 0 "usage: vemo-sim" --help
expect 0 "usage: vemo-sim" --host api.example.test --help
expect 2 "unknown option --bogus" --bogus
expect 2 "option --dna needs a value" --dna
expect 1 "cannot read the DNA file $dir/missing.json" --dna "$dir/missing.json"
expect 1 "cannot write the certificate authority to $dir/no/such/folder/ca.pem" --ca-out "$dir/no/such/folder/ca.pem"
[ "$failures" = 0 ]
