#!/usr/bin/env bash
# Two copies on one folder: while the game runs in the main menu on its folder, a second copy
# started on the same folder says in one line that the game already runs there and ends with
# exit code 1, leaving every file of the folder as it was (the first copy's move log above
# all); the first copy goes on, and SIGTERM ends it as a quit does (code 0, no move log, and
# no POSLEDNI.hra for a game without moves).
#   second_copy.sh BINARY
# Exit status: 0 pass, 1 fail, 77 skipped (no Xvfb or xdotool).
set -uo pipefail
binary=$(realpath "$1")
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
work=$(mktemp -d "${TMPDIR:-/tmp}/zerviny-second.XXXXXX")
app=
xvfb=
trap '[ -n "$app" ] && kill "$app" 2>/dev/null; [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
exec 3>&-
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || fail "Xvfb did not start"
DISPLAY=":$(head -n1 "$work/display")"
export DISPLAY SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
unset WAYLAND_DISPLAY
folder=$work/game
mkdir "$work/start"
cd "$work/start" || exit 1

"$binary" --dir "$folder" >"$work/first.out" 2>"$work/first.err" &
app=$!
wid=$(timeout 15 xdotool search --sync --onlyvisible --name '^ZERVINY' | head -n1)
[ -n "$wid" ] || fail "no window appeared"
xdotool mousemove --window "$wid" 20 20 key space
for _ in $(seq 50); do [ -e "$folder/zaznam.dat" ] && break; sleep 0.1; done
[ -e "$folder/zaznam.dat" ] || fail "the main menu did not start"
sleep 0.3
state() { (cd "$folder" && stat -c '%n %i %s %y' -- * | sort); }
before=$(state)

timeout 10 "$binary" --dir "$folder" >"$work/second.out" 2>"$work/second.err"
code=$?
[ "$code" = 1 ] || fail "the second copy ended with $code, expected 1; stderr: $(cat "$work/second.err")"
[ "$(cat "$work/second.err")" = "ZERVINY: ve slozce $folder uz hra bezi" ] \
  || fail "the second copy said '$(cat "$work/second.err")'"
[ -s "$work/second.out" ] && fail "the second copy wrote to standard output"
[ "$(state)" = "$before" ] || fail "the second copy touched the folder: $(diff <(echo "$before") <(state))"
[ -z "$(ls -A "$work/start")" ] || fail "a copy wrote into the folder it was started from"
echo "the second copy: $(cat "$work/second.err")"

kill -0 "$app" 2>/dev/null || fail "the first copy ended"
kill -TERM "$app"
for _ in $(seq 50); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app" 2>/dev/null && fail "the first copy did not end on SIGTERM"
wait "$app"
code=$?
app=
[ "$code" = 0 ] || fail "the first copy ended with $code; stderr: $(cat "$work/first.err")"
[ ! -e "$folder/zaznam.dat" ] || fail "zaznam.dat is still there"
[ ! -e "$folder/POSLEDNI.hra" ] || fail "a game without moves was saved as POSLEDNI.hra"
echo PASS
