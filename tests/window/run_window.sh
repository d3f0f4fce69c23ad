#!/usr/bin/env bash
# Runs a program in a real window under Xvfb and checks it against its headless twin.
#
#   run_window.sh BINARY EXPECTED_EXIT STEPS...
#
# BINARY is started in a fresh temporary directory on its own Xvfb screen (1280x1024x24, or
# ZERVINY_SCREEN=WxH; with ZERVINY_WM=NAME that window manager runs on it first, as full screen
# needs one),
# with the arguments in ZERVINY_ARGS (split at spaces) when that is set: "--dir=." keeps the
# game's files in that directory; with "--capture" the pointer is captured by the first click
# (the twin is told so), else it is seamless. Before the steps the desktop's pointer is put at
# (20, 20) in the window.
# Steps, in order:
#   click           left click in the window (captured mode: the first one captures the mouse)
#   press, release  left button down, up
#   move:DX,DY      relative motion in window pixels
#   at:X,Y          the desktop's pointer put at (X, Y) in the window
#                   (the twin maps both through the window's first size: none after size:)
#   leave           the desktop's pointer put at the screen's top left corner, off the window
#                   (the window must not be there), where it must arrive: nothing holds it
#   key:NAME        an xdotool key (a, Return, Down, alt+o, ctrl+F10, F11, ...)
#   wait:MS         a pause
#   idle:S          measures the program's processor use over S seconds while it waits
#   size:W,H        resizes the window to W x H
#   shot            grabs the window and compares it with "BINARY --headless ref.png --scale K"
#                   given the steps before it. At the window's first size the picture is
#                   scaled to 640x480 and must match pixel for pixel. At another size the
#                   picture must fill the 4:3 area that the scaling (--scaling in ZERVINY_ARGS)
#                   gives, the rest of the window black: a whole factor is compared pixel for
#                   pixel; a sharp picture with the reference enlarged by the next whole factor
#                   and smoothed bilinearly to the area, nearly all of it within a small
#                   difference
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

for tool in Xvfb xdotool import compare convert ${ZERVINY_WM:+xprop "$ZERVINY_WM"}; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed"
    exit 77
  fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/zerviny-window.XXXXXX")
xvfb_pid=
wm_pid=
app_pid=
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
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
Xvfb -displayfd 3 -screen 0 "${ZERVINY_SCREEN:-1280x1024}x24" -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$work/display")"
unset WAYLAND_DISPLAY
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
if [ -n "${ZERVINY_WM:-}" ]; then
  "$ZERVINY_WM" >"$work/wm.log" 2>&1 &
  wm_pid=$!
  # A window manager that runs names its check window on the root window.
  wm_up() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
  for _ in $(seq 100); do wm_up && break; sleep 0.05; done
  wm_up || fail "$ZERVINY_WM did not start"
fi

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
first_size=${WIDTH}x$HEIGHT
echo "window $wid ${WIDTH}x${HEIGHT} (scale $scale)"
twin_mode=()
scaling=sharp
for arg in "${args[@]}"; do
  case $arg in
    --capture) twin_mode=(--capture) ;;
    --scaling=*) scaling=${arg#--scaling=} ;;
  esac
done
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
# The picture's place in a window of W x H for the scaling: "X Y W H FACTOR SMOOTH", the
# largest 4:3 area and the factor of its enlargement (smooth 1 when it is smoothed down).
fit() {
  awk -v W="$1" -v H="$2" -v mode="$3" 'BEGIN {
    if (W * 3 <= H * 4) { w = W; h = int(W * 3 / 4) } else { h = H; w = int(H * 4 / 3) }
    k = int(W / 640); if (int(H / 480) < k) k = int(H / 480)
    if (k >= 1 && (mode == "integer" || w == 640 * k)) { w = 640 * k; h = 480 * k; s = 0 }
    else { k = int(w / 640) + 1; s = 1 }
    print int((W - w) / 2), int((H - h) / 2), w, h, k, s
  }'
}
shot() {
  sleep 0.5  # let the program take the last input and present it
  import -window "$wid" "$work/window.png" || fail "could not grab the window"
  shots=$((shots + 1))
  # The twin runs in a directory of its own, so that it neither sees nor touches the files
  # of the program in the window.
  rm -rf "$work/twin" && mkdir "$work/twin"
  (cd "$work/twin" && "$twin" --headless "$work/headless.png" --scale "$scale" "${twin_mode[@]}" \
    "${done_steps[@]}") || fail "headless run failed"
  local size diff
  size=$(identify -format '%wx%h' "$work/window.png")
  if [ "$size" = "$first_size" ]; then
    convert "$work/window.png" -sample 640x480! "$work/window640.png"
    cp "$work/window640.png" "$work/shot-$shots.png"
    diff=$(compare -metric AE "$work/window640.png" "$work/headless.png" "$work/diff.png" 2>&1)
    echo "pixels differing from the headless picture: $diff"
    [ "$diff" = 0 ] || fail "window and headless pictures differ (see $work)"
    return
  fi
  local x y w h k smooth
  read -r x y w h k smooth <<<"$(fit "${size%x*}" "${size#*x}" "$scaling")"
  echo "window $size: the picture ${w}x$h at $x,$y, factor $k$([ "$smooth" = 1 ] && echo ', smoothed')"
  cp "$work/window.png" "$work/shot-$shots.png"
  # Black around the picture.
  local around
  around=$(convert "$work/window.png" -fill black -draw "rectangle $x,$y $((x + w - 1)),$((y + h - 1))" \
    -format '%[fx:maxima]' info:)
  [ "$around" = 0 ] || fail "the window is not black around the ${w}x$h picture at $x,$y (see $work)"
  convert "$work/window.png" -crop "${w}x$h+$x+$y" +repage "$work/area.png"
  if [ "$smooth" = 0 ]; then
    convert "$work/area.png" -sample 640x480! "$work/window640.png"
    diff=$(compare -metric AE "$work/window640.png" "$work/headless.png" "$work/diff.png" 2>&1)
    echo "pixels differing from the headless picture: $diff"
    [ "$diff" = 0 ] || fail "window and headless pictures differ (see $work)"
    return
  fi
  # The reference enlarged by the factor, then sampled bilinearly at each pixel's centre as the
  # renderer smooths. Renderers round a little differently: a pixel counts as differing when a
  # channel is off by more than 5 %, and one in a thousand may (smoothing the picture straight
  # down, without the enlargement, leaves some 5 % of them off, a picture two pixels off its
  # place some 6 %).
  convert "$work/headless.png" -sample "$((640 * k))x$((480 * k))!" -filter point \
    -interpolate bilinear -distort Resize "${w}x$h!" "$work/expected.png"
  diff=$(compare -metric AE -fuzz 5% "$work/area.png" "$work/expected.png" "$work/diff.png" 2>&1)
  echo "pixels of the ${w}x$h picture off the sharply scaled headless one: $diff"
  [ "$diff" -le $((w * h / 1000)) ] 2>/dev/null || fail "the scaled picture differs (see $work)"
}

for step in "$@"; do
  case $step in
    click) xdotool click 1 ;;
    press) xdotool mousedown 1 ;;
    release) xdotool mouseup 1 ;;
    move:*) IFS=, read -r dx dy <<<"${step#move:}"; xdotool mousemove_relative -- "$dx" "$dy" ;;
    at:*) IFS=, read -r px py <<<"${step#at:}"; xdotool mousemove --window "$wid" "$px" "$py" ;;
    size:*) IFS=, read -r sw sh <<<"${step#size:}"; xdotool windowsize "$wid" "$sw" "$sh" ;;
    leave)
      xdotool mousemove 0 0
      eval "$(xdotool getmouselocation --shell)"
      [ "$X,$Y" = 0,0 ] || fail "the pointer did not leave the window: it is at $X,$Y" ;;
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
