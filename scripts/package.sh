#!/usr/bin/env bash
# Builds the Debian package: installs the build dependencies, builds
# zerviny_<version>_<arch>.deb with dpkg-buildpackage from a copy of the sources (so the work
# tree stays as it was), and checks it with lintian, which must find no error and no warning
# that debian/zerviny.lintian-overrides does not explain.
#
# The package, with its .buildinfo and .changes, ends in build/package/. Install it with
#   sudo apt install ./build/package/zerviny_<version>_<arch>.deb
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh package

version=$(dpkg-parsechangelog -S Version)
project_version=$(sed -n 's/^project(zerviny VERSION \([^ )]*\).*/\1/p' CMakeLists.txt)
if [ "$version" != "$project_version" ]; then
  echo "package.sh: debian/changelog has version $version, CMakeLists.txt $project_version" >&2
  exit 1
fi

out=build/package
src=$out/zerviny-$version
rm -rf "$out"
mkdir -p "$src"
tar --exclude=./build --exclude='./build-*' --exclude=./.git --exclude=./play \
  --exclude=./out --exclude=./.cache -cf - . | tar -xf - -C "$src"

export DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:-parallel=$(nproc)}"
(cd "$src" && dpkg-buildpackage -us -uc -b)

arch=$(dpkg-architecture -qDEB_HOST_ARCH)
deb=$out/zerviny_${version}_${arch}.deb
[ -f "$deb" ] || { echo "package.sh: $deb was not built" >&2; exit 1; }
rm -rf "$src"
echo "package.sh: lintian $deb"
lintian --fail-on error,warning -I "$deb"
echo "package.sh: built $deb"
