#!/bin/sh
# RunFuzzer.sh <fuzzer> <first seconds> <later seconds> <corpus> [seeds]
# Runs one fuzzer under ctest. Its corpus lives outside the build tree, so
# what one run finds is where the next run starts, in any clone on this
# machine. A fuzzer with nothing kept yet gets the longer time; one that
# goes on from a kept corpus has covered those inputs already and gets the
# shorter time, so every fuzzer still gets the longer time on a new machine.
set -eu
fuzzer=$1 first=$2 later=$3 corpus=$4
shift 4
mkdir -p "$corpus"
seconds=$first
if [ -n "$(ls -A "$corpus" 2>/dev/null)" ]; then
  seconds=$later
fi
exec "$fuzzer" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 "$corpus" "$@"
