#!/usr/bin/env bash
# Installs the Debian packages needed to build and play (argument "play"), to build the
# Debian package and check it (argument "package": the build dependencies in debian/control,
# debhelper and the validators), or to run every test, the package's checks included
# (argument "test"), or to build the game for the browser (argument "web"; "test" takes it
# too, with the browser the page's tests drive). Runs apt-get as root, or through sudo.
set -euo pipefail
play=(build-essential cmake ninja-build pkg-config libsdl2-dev libpng-dev zlib1g-dev
      hershey-fonts-data console-data)
test=(googletest clang-format-14 libgtest-dev libbenchmark-dev xvfb xauth xdotool x11-utils openbox
      imagemagick clang-14)
web=(emscripten python3)
# The page's tests: Debian's browser, and npm for the test driver when the machine has none.
webtest=(chromium)
command -v npm >/dev/null || webtest+=(npm)
package=(debhelper dpkg-dev lintian desktop-file-utils appstream man-db librsvg2-bin)
pkgs=("${play[@]}")
case "${1:-play}" in
  play) ;;
  package) pkgs+=("${package[@]}") ;;
  web) pkgs+=("${web[@]}") ;;
  test) pkgs+=("${test[@]}" "${package[@]}" "${web[@]}" "${webtest[@]}") ;;
  *) echo "usage: deps.sh [play|package|test|web]" >&2; exit 2 ;;
esac
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
# A desktop's background updater often holds the package manager's lock for a while: wait
# for it (up to ten minutes) rather than fail at once.
wait_lock=(-o DPkg::Lock::Timeout=600)
for attempt in $(seq 60); do
  if out=$("${as_root[@]}" env LC_ALL=C apt-get "${wait_lock[@]}" update 2>&1); then
    echo "$out"
    break
  fi
  echo "$out" >&2
  if [ "$attempt" -eq 60 ] || ! grep -q 'Could not get lock' <<<"$out"; then exit 1; fi
  echo "deps.sh: the package lists are locked by another program, trying again in 10 s" >&2
  sleep 10
done
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get "${wait_lock[@]}" install -y \
  --no-install-recommends "${missing[@]}"
