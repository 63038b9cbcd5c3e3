#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a libFuzzer target for ctest and for ./magcirc.sh fuzz.
#
#   run_fuzzer.sh replay <binary> <dir>...
#       Runs every file in the given folders through the target once.
#       Missing or empty folders are fine.
#   run_fuzzer.sh run <binary> <corpus> <work dir> <seconds> <max runs> [<dictionary>]
#       Copies <corpus> afresh into <work dir>/corpus and fuzzes that copy
#       with seed 1 for at most <seconds> or <max runs> inputs, whichever
#       ends first. A crash input is kept in <work dir>/artifacts/.
#   run_fuzzer.sh long <binary> <corpus> <work dir> <seconds> [<dictionary>]
#       Like run, but the copy of the corpus is kept and grows from one long
#       run to the next, and the seed is random.
#
# A crash input becomes a regression: copy it into
# tests/fuzz/regressions/<target>/ and the replay test runs it from then on.
set -eu

mode=$1
binary=$2
shift 2

# Per-input limits: a picture or a text that takes more than 10 s, or more
# than 2 GB, is a hang or a memory bomb, and counts as a failure.
limits="-timeout=10 -rss_limit_mb=2048"

case "$mode" in
  replay)
    files=""
    count=0
    for dir in "$@"; do
      [ -d "$dir" ] || continue
      for f in "$dir"/*; do
        [ -f "$f" ] || continue
        # Paths in this tree hold no blanks; a stray one would split here.
        files="$files $f"
        count=$((count + 1))
      done
    done
    if [ "$count" -eq 0 ]; then
      echo "no inputs to replay in: $*"
      exit 0
    fi
    echo "replaying $count inputs through $(basename "$binary")"
    # Given files (not folders), libFuzzer runs each once and fuzzes nothing.
    # shellcheck disable=SC2086
    exec "$binary" $limits $files
    ;;
  run|long)
    corpus=$1
    work=$2
    seconds=$3
    if [ "$mode" = run ]; then
      runs=$4
      dictionary=${5:-}
      rm -rf "$work/corpus"
      seed="-seed=1"
      bound="-runs=$runs"
    else
      dictionary=${4:-}
      seed=""
      bound=""
    fi
    mkdir -p "$work/corpus" "$work/artifacts"
    # Copy without replacing what a long run has already found.
    for f in "$corpus"/*; do
      [ -f "$f" ] || continue
      [ -e "$work/corpus/$(basename "$f")" ] || cp "$f" "$work/corpus/"
    done
    dict=""
    [ -n "$dictionary" ] && dict="-dict=$dictionary"
    echo "fuzzing $(basename "$binary") for ${seconds}s on $work/corpus"
    status=0
    # shellcheck disable=SC2086
    "$binary" $seed $bound -max_total_time="$seconds" $limits $dict \
      -print_final_stats=1 -artifact_prefix="$work/artifacts/" "$work/corpus" || status=$?
    if [ "$status" -ne 0 ]; then
      echo "the fuzzer failed (status $status); inputs that failed are in $work/artifacts/:"
      ls -l "$work/artifacts/" || true
      echo "to keep one as a regression: cp <file> tests/fuzz/regressions/$(basename "$binary" | sed 's/^fuzz_//')/"
    fi
    exit "$status"
    ;;
  *)
    echo "usage: $0 replay|run|long ..." >&2
    exit 2
    ;;
esac
