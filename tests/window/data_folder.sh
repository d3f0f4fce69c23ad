#!/usr/bin/env bash
# Where the game keeps its files, checked before it needs a display (there is none here, so
# a game that gets as far as the display ends with its message about it, code 1):
#   - HOME/.local/share/zerviny with XDG_DATA_HOME unset or relative, XDG_DATA_HOME/zerviny
#     when it is absolute; the folders made with mode 0700, nothing in the current folder;
#   - a folder whose lock another process holds: one line, code 1, nothing in it touched;
#   - a folder that cannot be written: the game's message, then the folder and the reason.
#   data_folder.sh BINARY
# Exit status: 0 pass, 1 fail, 77 skipped (no flock(1)).
set -uo pipefail
binary=$(realpath "$1")
command -v flock >/dev/null || { echo "SKIP: flock is not installed"; exit 77; }
work=$(mktemp -d "${TMPDIR:-/tmp}/zerviny-folder.XXXXXX")
trap 'chattr -i "$work/ro" 2>/dev/null; chmod -R u+rwx "$work"; rm -rf "$work"' EXIT
failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}
mkdir "$work/start"
cd "$work/start" || exit 1
# The game with no display and the given environment; sets code and err.
game() {
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_DATA_HOME "$@" timeout 20 \
    "$binary" ${dir:+--dir "$dir"} >"$work/out" 2>"$work/err"
  code=$?
  err=$(cat "$work/err")
}

umask 022
dir=
for xdg in unset relative absolute; do
  home=$work/home-$xdg
  mkdir "$home"
  case $xdg in
    unset) game HOME="$home"; expected=$home/.local/share/zerviny; made=("$home/.local" "$home/.local/share") ;;
    relative) game HOME="$home" XDG_DATA_HOME=relative/data; expected=$home/.local/share/zerviny; made=("$home/.local" "$home/.local/share") ;;
    absolute) game HOME="$home" XDG_DATA_HOME="$work/xdg/data"; expected=$work/xdg/data/zerviny; made=("$work/xdg" "$work/xdg/data") ;;
  esac
  if [ "$code" != 1 ] || ! grep -q 'graficke zarizeni nelze otevrit' <<<"$err"; then
    fail "XDG_DATA_HOME $xdg: code $code, stderr '$err'"
  fi
  for folder in "${made[@]}" "$expected"; do
    [ -d "$folder" ] || { fail "XDG_DATA_HOME $xdg: $folder was not made"; continue; }
    [ "$(stat -c %a "$folder")" = 700 ] || fail "$folder has mode $(stat -c %a "$folder"), not 700"
  done
  [ -e "$expected/zerviny.lock" ] || fail "XDG_DATA_HOME $xdg: no lock file in $expected"
  echo "XDG_DATA_HOME $xdg: $expected"
done
[ -z "$(ls -A "$work/start")" ] || fail "the game wrote into the folder it was started from: $(ls -A)"

# --dir, and its lock held by another process.
dir=$work/held
mkdir "$dir"
printf 'log' >"$dir/zaznam.dat"
touch "$dir/zerviny.lock"
before=$(cd "$dir" && stat -c '%n %i %s %y' -- * | sort)
flock "$dir/zerviny.lock" env -u DISPLAY -u WAYLAND_DISPLAY timeout 20 "$binary" --dir "$dir" \
  >"$work/out" 2>"$work/err"
code=$?
[ "$code" = 1 ] || fail "a held folder: code $code, expected 1"
[ "$(cat "$work/err")" = "ZERVINY: ve slozce $dir uz hra bezi" ] || fail "a held folder: '$(cat "$work/err")'"
[ "$(cd "$dir" && stat -c '%n %i %s %y' -- * | sort)" = "$before" ] || fail "a held folder was touched"
echo "a held folder: $(cat "$work/err")"

# A folder that refuses files, also to the superuser.
dir=$work/ro
mkdir "$dir"
chmod 555 "$dir"
if [ "$(id -u)" = 0 ] && ! chattr +i "$dir" 2>/dev/null; then
  echo "NOT CHECKED: no folder that refuses files here"
else
  game HOME="$work"
  reason="Permission denied"
  [ "$(id -u)" = 0 ] && reason="Operation not permitted"
  expected="ERROR: CANNOT CREATE STANDART.POL, PROGRAM HALTED
ZERVINY: do slozky $dir nelze zapisovat: $reason"
  [ "$code" = 1 ] || fail "a folder that cannot be written: code $code, expected 1"
  [ "$err" = "$expected" ] || fail "a folder that cannot be written: '$err'"
  [ -z "$(ls -A "$dir")" ] || fail "files were made in a folder that cannot be written"
  echo "a folder that cannot be written: $(tail -n1 <<<"$err")"
fi
[ "$failed" = 0 ] && echo PASS
exit "$failed"
