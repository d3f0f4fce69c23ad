#!/usr/bin/env bash
# With no display, or with a video driver that cannot start, the game says so in one line on
# standard error, naming the reason the video library gives, and ends with exit code 1; SDL's
# invisible fallback driver does not count as a display.
#   no_display.sh BINARY
set -uo pipefail
binary=$(realpath "$1")
work=$(mktemp -d "${TMPDIR:-/tmp}/zerviny-nodisplay.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
# A session's runtime folder with no compositor in it, as on a desktop whose display is gone
# (without one, the Wayland library itself complains on standard error).
mkdir -m 700 run
failed=0
check() {
  local what=$1 reason=$2  # a pattern: the drivers tried depend on how SDL was built
  shift 2
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR="$work/run" "$@" \
    timeout 20 "$binary" --dir game 2>err
  local code=$?
  local expected="ZERVINY: graficke zarizeni nelze otevrit ($reason)"
  # shellcheck disable=SC2053
  if [ "$code" != 1 ] || [[ $(cat err) != $expected ]]; then
    echo "FAIL: $what: exit code $code (expected 1), stderr '$(cat err)', expected '$expected'"
    failed=1
  else
    echo "$what: $(cat err)"
  fi
}
check "no display" "x11 not available, wayland not available*"
check "Wayland driver, no compositor" "wayland not available" SDL_VIDEODRIVER=wayland
check "X11 driver, no X server" "x11 not available" SDL_VIDEODRIVER=x11 DISPLAY=:999
[ "$failed" = 0 ] && echo PASS
exit "$failed"
