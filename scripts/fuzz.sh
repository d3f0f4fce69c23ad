#!/bin/sh
# Builds the board and game file fuzz target with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer in its own build directory and runs it for a short while.
#   FUZZ_SECONDS  how long to run (default 60)
set -eu
cd "$(dirname "$0")/.."
BUILD="$(pwd)/build/fuzz"
SECONDS_TO_RUN=${FUZZ_SECONDS:-60}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j2

# Seeds: a 2 x 2 board, and a game of one move on it.
corpus="$BUILD/fuzz-corpus"
mkdir -p "$corpus"
printf '\002\002\036\144\000\001\001\002\000' >"$corpus/board"
printf '\003\000\001\000\003\000\002\000\002\002\036\144\000\002\001\002\000' >"$corpus/game"

log="$BUILD/fuzz.log"
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  "$BUILD/fuzz/fuzz_files" -max_total_time="$SECONDS_TO_RUN" -print_final_stats=1 \
  -artifact_prefix="$BUILD/" \
  "$corpus" >"$log" 2>&1 || { tail -n 40 "$log"; exit 1; }
runs=$(sed -n 's/^Done \([0-9]*\) runs.*/\1/p' "$log" | tail -n 1)
echo "fuzz_files: ${runs:-?} inputs run without a crash (ASan, UBSan), see $log"
