#!/usr/bin/env bash
# Runs a validator and passes only when it reports neither an error nor a warning.
#
#   validate.sh TOOL ARGS...
#
# desktop-file-validate writes "FILE: error: ..." and "FILE: warning: ..."; appstreamcli
# writes "E: ..." and "W: ..." (its "I:" and "P:" notes are advice, not faults).
# Exit status: 0 pass, 1 fail, 77 skipped (TOOL is not installed).
set -uo pipefail
tool=$1
if ! command -v "$tool" >/dev/null; then
  echo "SKIP: $tool is not installed"
  exit 77
fi
out=$("$@" 2>&1)
code=$?
printf '%s\n' "$out"
if [ "$code" -ne 0 ]; then
  echo "FAIL: $tool exited with status $code"
  exit 1
fi
if grep -Eq '^(E|W): |: (error|warning): ' <<<"$out"; then
  echo "FAIL: $tool reports an error or a warning"
  exit 1
fi
echo "PASS"
