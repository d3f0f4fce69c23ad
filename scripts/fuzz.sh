#!/usr/bin/env bash
# The long fuzzing campaign: every fuzz target in turn, built with clang under AddressSanitizer
# and UndefinedBehaviorSanitizer, for a time budget each, with several workers sharing one
# corpus per target. The corpus starts from fuzz/corpus/<target> and grows in
# build/fuzz/corpus/<target> across campaigns; crash inputs go to build/fuzz/crashes/.
# Scratch folders are removed at the end, also when the campaign is interrupted.
#   FUZZ_SECONDS  time per target (default 60)
#   FUZZ_JOBS     workers per target (default 2)
#   FUZZ_TARGETS  the targets (default all)
# The tests run scripts/fuzz-ci.sh instead: fixed inputs, the same result every time.
set -euo pipefail
cd "$(dirname "$0")/.."
top=$(pwd)
BUILD="$top/build/fuzz"
SECONDS_TO_RUN=${FUZZ_SECONDS:-60}
JOBS=${FUZZ_JOBS:-2}
TARGETS=${FUZZ_TARGETS:-"fuzz_files fuzz_standard fuzz_movelog fuzz_solve_input fuzz_save"}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"$JOBS" >/dev/null

# The targets write and read their files many thousand times a second: their scratch folder
# is in memory where the machine has /dev/shm (three times the inputs a second of a disk).
scratch=${TMPDIR:-/tmp}
[ -d /dev/shm ] && [ -w /dev/shm ] && scratch=/dev/shm
work=$(mktemp -d "$scratch/zerviny-fuzz-XXXXXX")
trap 'rm -rf "$work"' EXIT
export ZERVINY_FUZZ_TMP="$work"
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
mkdir -p "$BUILD/crashes"
status=0
for t in $TARGETS; do
  corpus="$BUILD/corpus/$t"
  mkdir -p "$corpus" "$work/$t"
  log="$BUILD/$t.log"
  # Fork mode: the workers are restarted after a crash, whose input is kept, so that a known
  # fault does not end the campaign for the rest of the target.
  (cd "$work/$t" && TMPDIR="$work/$t" "$BUILD/fuzz/$t" -fork="$JOBS" -ignore_crashes=1 \
    -max_total_time="$SECONDS_TO_RUN" -artifact_prefix="$BUILD/crashes/$t-" \
    "$corpus" "$top/fuzz/corpus/$t" >"$log" 2>&1) || status=1
  # The last progress line: "#runs: cov: ... exec/s N oom/timeout/crash: A/B/C time: Ns ...".
  last=$(grep -E '^#[0-9]+: cov:' "$log" | tail -n 1)
  runs=$(sed -n 's/^#\([0-9]*\):.*/\1/p' <<<"$last")
  rate=$(( ${runs:-0} / SECONDS_TO_RUN ))
  faults=$(sed -n 's/.*oom\/timeout\/crash: \([0-9/]*\).*/\1/p' <<<"$last")
  echo "$t: ${runs:-0} inputs in ${SECONDS_TO_RUN}s on $JOBS workers (${rate}/s)," \
    "oom/timeout/crash ${faults:-?}; log $log"
  case "${faults:-0/0/0}" in 0/0/0) ;; *) status=1 ;; esac
done
ls "$BUILD/crashes" 2>/dev/null | sed 's/^/  crash input: /' | tail -n 20
exit "$status"
