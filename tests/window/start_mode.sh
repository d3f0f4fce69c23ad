#!/usr/bin/env bash
# The window's start mode from the command line, on a 1280x1024 screen: by default the
# largest whole scale that fits (1280x960), --scale N that scale, --fullscreen the whole
# screen, the last of --fullscreen and --window counting. Each copy then ends on SIGTERM
# with code 0. Full screen is something a window manager does: without one on the display
# (a bare Xvfb), the size of a full-screen start is not checked, only that it starts. The
# window's icon is the game's, as RENDER (zerviny-render --icons) draws it at 64x64.
#   start_mode.sh BINARY RENDER
# Exit status: 0 pass, 1 fail, 77 skipped (no Xvfb, xdotool, xprop or ImageMagick).
set -uo pipefail
binary=$(realpath "$1")
render=$(realpath "$2")
for tool in Xvfb xdotool xprop convert; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
work=$(mktemp -d "${TMPDIR:-/tmp}/zerviny-mode.XXXXXX")
app=
xvfb=
trap '[ -n "$app" ] && kill "$app" 2>/dev/null; [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
exec 3>&-
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { echo "FAIL: Xvfb did not start"; exit 1; }
DISPLAY=":$(head -n1 "$work/display")"
export DISPLAY SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
unset WAYLAND_DISPLAY
cd "$work" || exit 1
wm=0
xdotool getactivewindow >/dev/null 2>&1 && wm=1

# The window's icon against the 64x64 icon file: its size, then each pixel as 0xAARRGGBB.
check_icon() {
  local wid=$1 got want
  "$render" --icons "$work/icons" z >/dev/null || { fail "zerviny-render --icons failed"; return; }
  got=$(xprop -id "$wid" -f _NET_WM_ICON 32c _NET_WM_ICON | sed 's/^[^=]*= //; s/, /\n/g')
  want=$(echo 64; echo 64
    convert "$work/icons/hicolor/64x64/apps/z.png" -depth 8 rgba:- | od -An -v -tu1 |
      awk '{ for (i = 1; i <= NF; i++) { c[n++ % 4] = $i
               if (n % 4 == 0) printf "%.0f\n", c[3] * 16777216 + c[0] * 65536 + c[1] * 256 + c[2] } }')
  if [ "$got" = "$want" ]; then
    echo "the window's icon: the game's, $(head -n2 <<<"$got" | paste -sd x) pixels"
  else
    fail "the window's icon is not the game's 64x64 icon: $(head -c 200 <<<"$got")"
  fi
}

check() {
  local expected=$1
  shift
  "$binary" --dir . "$@" >/dev/null 2>"$work/err" &
  app=$!
  local wid WIDTH=0 HEIGHT=0
  wid=$(timeout 15 xdotool search --sync --onlyvisible --name '^ZERVINY' | head -n1)
  if [ -z "$wid" ]; then
    fail "$*: no window appeared; stderr: $(cat "$work/err")"
  else
    sleep 0.5  # full screen is reached after the window is mapped
    eval "$(xdotool getwindowgeometry --shell "$wid" | grep -E '^(WIDTH|HEIGHT)=[0-9]+$')"
    if [ "$expected" = full ] && [ "$wm" = 0 ]; then
      echo "NOT CHECKED (no window manager): $* fills the screen; the window is ${WIDTH}x$HEIGHT"
    else
      [ "$expected" = full ] && expected=1280x1024
      [ "${WIDTH}x$HEIGHT" = "$expected" ] || fail "$*: the window is ${WIDTH}x$HEIGHT, expected $expected"
      echo "${*:-(no options)}: ${WIDTH}x$HEIGHT"
    fi
    [ $# = 0 ] && check_icon "$wid"
  fi
  kill -TERM "$app"
  for _ in $(seq 50); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$app" 2>/dev/null; then
    fail "$*: the game did not end on SIGTERM"
    kill -KILL "$app"
  fi
  wait "$app"
  local code=$?
  app=
  [ "$code" = 0 ] || fail "$*: the game ended with $code"
}

check 1280x960
check 640x480 --scale 1
check 640x480 --scale=1 --fullscreen --window
check full --fullscreen
check full --window --scale 1 --fullscreen
[ "$failed" = 0 ] && echo PASS
exit "$failed"
