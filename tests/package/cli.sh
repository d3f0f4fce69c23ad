#!/usr/bin/env bash
# The command lines of the game and the tools: --help and --version answer on standard
# output with status 0, the version being the project's; an unknown option gives a line that
# names the binary on standard error and status 2; and neither --help nor a mistake leaves a
# file behind (zerviny-render once made a folder named "--help"), not even the game's data
# folder: each binary runs with its own empty folder as HOME.
#
#   cli.sh VERSION BINARY...
# Exit status: 0 pass, 1 fail.
set -uo pipefail
version=$1
shift
work=$(mktemp -d "${TMPDIR:-/tmp}/zerviny-cli.XXXXXX")
trap 'rm -rf "$work"' EXIT
failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}

for binary in "$@"; do
  name=$(basename "$binary")
  binary=$(realpath "$binary")
  mkdir "$work/$name" && cd "$work/$name" || exit 1
  export HOME=$work/$name
  unset XDG_DATA_HOME

  out=$("$binary" --version 2>"$work/err") || fail "$name --version exited with $?"
  [ "$(head -n1 <<<"$out")" = "$name (ZERVINY) $version" ] \
    || fail "$name --version says '$(head -n1 <<<"$out")', expected '$name (ZERVINY) $version'"
  grep -q 'GPLv2+' <<<"$out" || fail "$name --version does not name the licence"
  [ -s "$work/err" ] && fail "$name --version wrote to standard error"

  out=$("$binary" --help 2>"$work/err") || fail "$name --help exited with $?"
  [[ $(head -n1 <<<"$out") == "usage: $name "* ]] || fail "$name --help does not begin with its usage"
  grep -q -- '--version' <<<"$out" || fail "$name --help does not list --version"
  [ -s "$work/err" ] && fail "$name --help wrote to standard error"

  for wrong in --no-such-option -x; do
    "$binary" "$wrong" >"$work/out" 2>"$work/err"
    code=$?
    [ "$code" = 2 ] || fail "$name $wrong exited with $code, expected 2"
    grep -q "$name" "$work/err" || fail "$name $wrong said nothing that names it on standard error"
    [ -s "$work/out" ] && fail "$name $wrong wrote to standard output"
  done

  left=$(ls -A)
  [ -z "$left" ] || fail "$name left files behind: $left"
  echo "$name: --help, --version and a wrong option as expected"
done
[ "$failed" = 0 ] && echo "PASS"
exit "$failed"
