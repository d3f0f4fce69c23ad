#!/usr/bin/env bash
# Runs a program in a real window under Xvfb and checks it against its headless twin.
#
#   run_window.sh BINARY EXPECTED_EXIT STEPS...
#
# BINARY is started in a fresh temporary directory on its own Xvfb screen (1280x1024x24),
# with the arguments in ZERVINY_ARGS (split at spaces) when that is set: "--dir=." keeps the
# game's files in that directory.
# Steps, in order:
#   click           left click in the window (the click that captures the mouse)
#   press, release  left button down, up
#   move:DX,DY      relative motion in window pixels
#   key:NAME        an xdotool key (a, Return, Down, alt+o, ...)
#   wait:MS         a pause
#   idle:S          measures the program's processor use over S seconds while it waits
#   shot            grabs the window, scales it to 640x480 and compares it, pixel for pixel,
#                   with "BINARY --headless ref.png --scale K" given the steps before it
#   sigterm         sends SIGTERM
#   expect:FILE:HEX the file in the program's directory holds exactly these bytes (hex)
#   gone:FILE       once the program has ended, the file is not there
# At the end the program must exit with EXPECTED_EXIT.
# Exit status: 0 pass, 1 fail, 77 skipped (no Xvfb, xdotool or ImageMagick).
set -uo pipefail

binary=$(realpath "$1")
# The headless twin that draws the reference pictures: the binary itself unless given.
twin=$(realpath "${ZERVINY_TWIN:-$1}")
expected_exit=$2
shift 2

for tool in Xvfb xdotool import compare convert; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed"
    exit 77
  fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/zerviny-window.XXXXXX")
xvfb_pid=
app_pid=
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  if [ "${keep_work:-0}" = 1 ] || [ -n "${ZERVINY_KEEP_WINDOW:-}" ]; then echo "kept $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  keep_work=1
  exit 1
}

# A display of its own: Xvfb picks a free number and reports it.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$work/display")"
unset WAYLAND_DISPLAY
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy

cd "$work"
read -r -a args <<<"${ZERVINY_ARGS:-}"
"$binary" "${args[@]}" >"$work/stdout" 2>"$work/stderr" &
app_pid=$!
wid=$(timeout 15 xdotool search --sync --onlyvisible --name '^ZERVINY' | head -n1)
[ -n "$wid" ] || fail "no window appeared"
eval "$(xdotool getwindowgeometry --shell "$wid")"
scale=$((WIDTH / 640))
[ "$scale" -ge 1 ] && [ $((WIDTH)) -eq $((640 * scale)) ] && [ $((HEIGHT)) -eq $((480 * scale)) ] \
  || fail "window is ${WIDTH}x${HEIGHT}, not a whole multiple of 640x480"
echo "window $wid ${WIDTH}x${HEIGHT} (scale $scale)"
# The pointer over the window, so that it has the keyboard as well (no window manager).
xdotool mousemove --window "$wid" 20 20
sleep 0.3

done_steps=()
gone=()
shots=0
idle_cpu() {
  local seconds=$1 t0 t1
  t0=$(awk '{print $14 + $15}' "/proc/$app_pid/stat")
  sleep "$seconds"
  t1=$(awk '{print $14 + $15}' "/proc/$app_pid/stat")
  local hz
  hz=$(getconf CLK_TCK)
  awk -v d=$((t1 - t0)) -v hz="$hz" -v s="$seconds" \
    'BEGIN { printf "idle processor use: %.2f%% of one core over %s s\n", 100 * d / hz / s, s }'
}
shot() {
  sleep 0.5  # let the program take the last input and present it
  import -window "$wid" "$work/window.png" || fail "could not grab the window"
  convert "$work/window.png" -sample 640x480! "$work/window640.png"
  shots=$((shots + 1))
  cp "$work/window640.png" "$work/shot-$shots.png"
  # The twin runs in a directory of its own, so that it neither sees nor touches the files
  # of the program in the window.
  rm -rf "$work/twin" && mkdir "$work/twin"
  (cd "$work/twin" && "$twin" --headless "$work/headless.png" --scale "$scale" "${done_steps[@]}") \
    || fail "headless run failed"
  local diff
  diff=$(compare -metric AE "$work/window640.png" "$work/headless.png" "$work/diff.png" 2>&1)
  echo "pixels differing from the headless picture: $diff"
  [ "$diff" = 0 ] || fail "window and headless pictures differ (see $work)"
}

for step in "$@"; do
  case $step in
    click) xdotool click 1 ;;
    press) xdotool mousedown 1 ;;
    release) xdotool mouseup 1 ;;
    move:*) IFS=, read -r dx dy <<<"${step#move:}"; xdotool mousemove_relative -- "$dx" "$dy" ;;
    key:*) xdotool key "${step#key:}" ;;
    wait:*) sleep "$(awk -v ms="${step#wait:}" 'BEGIN { print ms / 1000 }')" ;;
    idle:*) idle_cpu "${step#idle:}" ;;
    shot) shot ;;
    sigterm) kill -TERM "$app_pid" ;;
    expect:*)
      IFS=: read -r _ file hex <<<"$step"
      sleep 0.3
      got=$(od -An -tx1 -v "$work/$file" 2>/dev/null | tr -d ' \n')
      [ "$got" = "$hex" ] || fail "$file holds '$got', expected '$hex'"
      echo "$file holds $hex" ;;
    gone:*) gone+=("${step#gone:}") ;;
    *) fail "unknown step $step" ;;
  esac
  done_steps+=("$step")
  sleep 0.1  # one step at a time, as the headless script takes them
done

for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$app_pid" 2>/dev/null; then fail "the program did not end"; fi
wait "$app_pid"
code=$?
app_pid=
[ "$code" = "$expected_exit" ] || fail "exit code $code, expected $expected_exit; stderr: $(cat "$work/stderr")"
for file in "${gone[@]}"; do
  [ ! -e "$work/$file" ] || fail "$file is still there after the program ended"
done
echo "PASS"
