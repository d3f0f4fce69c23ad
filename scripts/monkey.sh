#!/usr/bin/env bash
# Builds the monkey (the "ci" preset, warnings as errors) and plays a long run of it:
#   scripts/monkey.sh [EVENTS] [SEED]
# EVENTS (default 1000000) are shared among MONKEY_JOBS processes (default 4), which play
# the seeds SEED (default 1), SEED + 1, ...; each prints its figures, then the totals follow.
# A failure prints its seed, its event and the line that replays it; the exit code is then 1.
set -euo pipefail
cd "$(dirname "$0")/.."
events=${1:-1000000}
seed=${2:-1}
jobs=${MONKEY_JOBS:-4}
cmake --preset ci >/dev/null
cmake --build --preset ci --target zerviny_monkey -j"$jobs"
monkey=build/ci/tests/monkey/zerviny_monkey
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
per=$(((events + jobs - 1) / jobs))
pids=()
for ((j = 0; j < jobs; j++)); do
  "$monkey" --seed $((seed + j)) --events "$per" >"$logs/$j.log" 2>&1 &
  pids+=($!)
done
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
for ((j = 0; j < jobs; j++)); do
  cat "$logs/$j.log"
  echo
done
# The totals: events, the longest process's time, events per second over all processes,
# and the events on each screen summed.
cat "$logs"/*.log | awk '
  /^monkey: seed/ { events += $4; sessions += $8; if ($10 > secs) secs = $10 }
  /^screens/ { for (i = 5; i < NF; i += 2) on[$i] += $(i + 1); if (!order) order = $0 }
  /FAILURE/ { failures++ }
  END {
    printf "total: %d events in %d sessions, %.1f s, %.0f events/s, %d failures\n",
      events, sessions, secs, (secs > 0 ? events / secs : 0), failures
    printf "screens (events on each):"
    n = split(order, f, " ")
    for (i = 5; i < n; i += 2) printf " %s %d", f[i], on[f[i]]
    printf "\n"
  }'
exit "$status"
