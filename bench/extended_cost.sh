#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The cost of the software double-extended arithmetic against the x87's long
# double, in one run: the default-circuit build timed in the core tree
# (long double) and the soft tree (forced software arithmetic), interleaved
# so that the host's drift touches both alike (each figure the fastest of
# nine rounds of processor time), then the ratio of the medians.
#   cmake --preset core && cmake --build --preset core --target magcirc_build_timing
#   cmake --preset soft && cmake --build --preset soft --target magcirc_build_timing
#   bench/extended_cost.sh [runs]
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-5}
native="$here/build-core/bench/magcirc_build_timing"
soft="$here/build-soft/bench/magcirc_build_timing"
for program in "$native" "$soft"; do
  [ -x "$program" ] || { echo "extended_cost: build $program first" >&2; exit 1; }
done
figure() { "$1" 9 | sed -n 's/^default circuit: \([0-9.]*\) us.*/\1/p'; }
results=$(mktemp)
trap 'rm -f "$results"' EXIT
i=0
while [ "$i" -lt "$runs" ]; do
  printf '%s %s\n' "$(figure "$native")" "$(figure "$soft")" >>"$results"
  i=$((i + 1))
done
awk '{ printf "run %d: long double %.3f us, software %.3f us, ratio %.2f\n", NR, $1, $2, $2 / $1 }' "$results"
middle=$(( (runs + 1) / 2 ))
ld=$(cut -d' ' -f1 "$results" | sort -g | sed -n "${middle}p")
sw=$(cut -d' ' -f2 "$results" | sort -g | sed -n "${middle}p")
awk -v ld="$ld" -v sw="$sw" 'BEGIN { printf "median: long double %.3f us, software %.3f us per build, ratio %.2f\n", ld, sw, sw / ld }'
