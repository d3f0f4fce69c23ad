#!/usr/bin/env bash
# The fuzz targets' run for the tests: the same inputs every time. Each target starts from its
# seed corpus in fuzz/corpus/<target> (the regression inputs of faults found before among
# them) with a fixed random seed and a fixed number of runs, so a run that passes once passes
# always on the same code. What else would make two runs differ is off: address-space
# randomisation (the comparisons libFuzzer traces include addresses), rereading the corpus
# folder on a timer, and the leak check after single inputs (the campaign keeps it). Inputs
# it finds go to build/fuzz/ci-corpus, emptied first, not into the tree.
#   FUZZ_RUNS  runs per target (default 20000: about two minutes in all on two cores)
set -euo pipefail
cd "$(dirname "$0")/.."
top=$(pwd)
BUILD="$top/build/fuzz"
RUNS=${FUZZ_RUNS:-20000}
TARGETS="fuzz_files fuzz_standard fuzz_movelog fuzz_solve_input fuzz_save"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j2 >/dev/null

work=$(mktemp -d "${TMPDIR:-/tmp}/zerviny-fuzz-ci-XXXXXX")
trap 'rm -rf "$work"' EXIT
export ZERVINY_FUZZ_TMP="$work"
fixed=()
if setarch "$(uname -m)" -R true 2>/dev/null; then fixed=(setarch "$(uname -m)" -R); fi
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
failed=0
# The move log's inputs each draw the replay screen, a few milliseconds apiece: a quarter of
# the runs keeps its share of the time like the others'.
runs_of() { if [ "$1" = fuzz_movelog ]; then echo $((RUNS / 4)); else echo "$RUNS"; fi; }
for t in $TARGETS; do
  runs=$(runs_of "$t")
  found="$BUILD/ci-corpus/$t"
  rm -rf "$found"
  mkdir -p "$found"
  log="$BUILD/$t-ci.log"
  if "${fixed[@]}" "$BUILD/fuzz/$t" -seed=1 -runs="$runs" -reload=0 -detect_leaks=0 \
    -print_final_stats=1 -artifact_prefix="$BUILD/$t-" "$found" "$top/fuzz/corpus/$t" \
    >"$log" 2>&1; then
    echo "$t: $runs inputs run without a fault (ASan, UBSan), seed 1"
  else
    grep -E "ERROR|Assertion|runtime error|#[0-9]+ .* in .*(src|fuzz|tools)/" "$log" | head -n 12
    echo "$t: FAILED, see $log and the crash input $BUILD/$t-crash-*"
    failed=1
  fi
done
exit "$failed"
