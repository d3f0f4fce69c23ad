#!/usr/bin/env bash
# lintian on the Debian package that scripts/package.sh built: no error, no warning that
# debian/zerviny.lintian-overrides does not explain, and no override left that matches
# nothing.
#
#   lintian.sh DEB_DIR VERSION
# Exit status: 0 pass, 1 fail, 77 skipped (lintian or dpkg missing, or no package built).
set -uo pipefail
deb_dir=$1
version=$2
if ! command -v lintian >/dev/null || ! command -v dpkg >/dev/null; then
  echo "SKIP: lintian or dpkg is not installed"
  exit 77
fi
deb=$deb_dir/zerviny_${version}_$(dpkg --print-architecture).deb
if [ ! -f "$deb" ]; then
  echo "SKIP: no $deb: scripts/package.sh builds it"
  exit 77
fi
out=$(lintian --fail-on error,warning -I "$deb" 2>&1)
code=$?
printf '%s\n' "$out"
if [ "$code" -ne 0 ]; then
  echo "FAIL: lintian found an error or a warning"
  exit 1
fi
if grep -Eq '^[EWI]: .*(unused-override|mismatched-override)' <<<"$out"; then
  echo "FAIL: an override matches nothing"
  exit 1
fi
echo "PASS"
