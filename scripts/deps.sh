#!/usr/bin/env bash
# Installs the Debian packages needed to build and play (argument "play") or also to run
# every test (argument "test"). Runs apt-get as root, or through sudo.
set -euo pipefail
play=(build-essential cmake ninja-build pkg-config libsdl2-dev libpng-dev zlib1g-dev
      hershey-fonts-data console-data)
test=(googletest clang-format-14 libgtest-dev libbenchmark-dev xvfb xauth xdotool imagemagick clang-14)
pkgs=("${play[@]}")
[ "${1:-play}" = test ] && pkgs+=("${test[@]}")
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
"${as_root[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
