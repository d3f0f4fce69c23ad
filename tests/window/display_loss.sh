#!/usr/bin/env bash
# The display goes away under a running game (the X server ends, as at a logout): the game
# must end by itself within a few seconds, leaving no move log behind.
#   display_loss.sh BINARY
# Exit status: 0 pass, 1 fail, 77 skipped (no Xvfb or xdotool).
set -uo pipefail
binary=$(realpath "$1")
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
work=$(mktemp -d "${TMPDIR:-/tmp}/zerviny-display.XXXXXX")
trap 'kill "$app" "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
exec 3>&-
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n1 "$work/display")" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
cd "$work"
"$binary" --dir . >/dev/null 2>&1 &
app=$!
wid=$(timeout 15 xdotool search --sync --onlyvisible --name '^ZERVINY' | head -n1)
[ -n "$wid" ] || { echo "FAIL: no window appeared"; exit 1; }
xdotool mousemove --window "$wid" 20 20 key space
for _ in $(seq 50); do [ -e zaznam.dat ] && break; sleep 0.1; done
[ -e zaznam.dat ] || { echo "FAIL: the main menu did not start"; exit 1; }
kill "$xvfb"
for _ in $(seq 50); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$app" 2>/dev/null; then echo "FAIL: the game did not end with its display"; exit 1; fi
[ ! -e zaznam.dat ] || { echo "FAIL: zaznam.dat is still there"; exit 1; }
echo PASS
