#!/usr/bin/env bash
# With no display at all the game says so on standard error and ends with exit code 1; SDL's
# invisible fallback driver does not count as a display.
#   no_display.sh BINARY
set -uo pipefail
binary=$(realpath "$1")
work=$(mktemp -d "${TMPDIR:-/tmp}/zerviny-nodisplay.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 20 "$binary" --dir . 2>err
code=$?
grep -q 'graficke zarizeni nelze otevrit' err || { echo "FAIL: no message; stderr: $(cat err)"; exit 1; }
[ "$code" = 1 ] || { echo "FAIL: exit code $code, expected 1"; exit 1; }
echo PASS
