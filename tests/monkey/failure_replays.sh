#!/bin/sh
# A failure replays from its seed and event count: a fault made on purpose is reported after
# some event, and the run of that many events reports it after the same event again.
#   failure_replays.sh MONKEY
set -eu
monkey=$1
first=$("$monkey" --seed 3 --events 20000 --sabotage board 2000 | grep 'FAILURE' || true)
echo "$first"
n=$(echo "$first" | sed -n 's/.*FAILURE, seed 3, after event \([0-9]*\) .*/\1/p')
[ -n "$n" ] || { echo "no failure reported"; exit 1; }
again=$("$monkey" --seed 3 --events "$n" --sabotage board 2000 | grep 'FAILURE' || true)
echo "$again"
[ "$first" = "$again" ]
