#!/usr/bin/env bash
# cmake --install of the build folder into a scratch root, prefix /usr: exactly the expected
# files (the game in usr/games, the tools in usr/bin, the solver's data, the desktop entry, the
# icons, the metainfo, the man pages, the licence texts), the metainfo, desktop entry and icons
# valid together (appstreamcli validate-tree), each icon of its size, the scalable icon drawing the
# same pixels as the 32 px one, the man pages rendering without a warning, and the project's
# version as the metainfo's newest release and in the man pages' headers.
#
#   install_tree.sh BUILD_DIR APP_ID WITH_GAME VERSION
# WITH_GAME is 1 when the build has the game binary (the window backend), else 0.
# Exit status: 0 pass, 1 fail, 77 skipped (appstreamcli, man or file is not installed).
set -uo pipefail
build=$1
id=$2
with_game=$3
version=$4
for tool in appstreamcli man file; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed"
    exit 77
  fi
done
work=$(mktemp -d "${TMPDIR:-/tmp}/zerviny-install.XXXXXX")
trap 'rm -rf "$work"' EXIT
failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}

root=$work/root
DESTDIR=$root cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1 \
  || { cat "$work/install.log"; echo "FAIL: cmake --install"; exit 1; }

icons=usr/share/icons/hicolor
expected=(
  usr/bin/zerviny-render usr/bin/zerviny-solve
  "usr/share/applications/$id.desktop" "usr/share/metainfo/$id.metainfo.xml"
  usr/share/man/man6/zerviny.6 usr/share/man/man6/zerviny-solve.6
  usr/share/man/man6/zerviny-render.6
  usr/share/doc/zerviny/LICENSE usr/share/doc/zerviny/COPYING
  usr/share/zerviny/endgame-cross.bin usr/share/zerviny/endgame-standard.bin
  "$icons/scalable/apps/$id.svg"
)
sizes=(16 32 48 64 128 256)
for px in "${sizes[@]}"; do expected+=("$icons/${px}x$px/apps/$id.png"); done
[ "$with_game" = 1 ] && expected+=(usr/games/zerviny)
diff <(printf '%s\n' "${expected[@]}" | sort) <(cd "$root" && find . -type f -printf '%P\n' | sort) \
  >"$work/files.diff" || { cat "$work/files.diff"; fail "the installed files differ (< expected, > installed)"; }
for binary in usr/bin/zerviny-render usr/bin/zerviny-solve; do
  [ -x "$root/$binary" ] || fail "$binary is not executable"
done
if [ "$with_game" = 1 ]; then
  [ -x "$root/usr/games/zerviny" ] || fail "usr/games/zerviny is not executable"
fi
grep -qx 'Exec=zerviny' "$root/usr/share/applications/$id.desktop" || fail "the desktop entry does not start zerviny"
grep -qx "Icon=$id" "$root/usr/share/applications/$id.desktop" || fail "the desktop entry does not name the icon $id"

out=$(appstreamcli validate-tree --no-net "$root" 2>&1)
code=$?
printf '%s\n' "$out"
if [ "$code" -ne 0 ] || grep -Eq '^(E|W): ' <<<"$out"; then fail "appstreamcli validate-tree"; fi

for px in "${sizes[@]}"; do
  png=$root/$icons/${px}x$px/apps/$id.png
  file -b "$png" | grep -q "^PNG image data, $px x $px, 8-bit/color RGBA" \
    || fail "$png is $(file -b "$png")"
done
if command -v rsvg-convert >/dev/null && command -v compare >/dev/null; then
  rsvg-convert "$root/$icons/scalable/apps/$id.svg" -o "$work/svg.png" || fail "rsvg-convert"
  differ=$(compare -metric AE "$work/svg.png" "$root/$icons/32x32/apps/$id.png" null: 2>&1)
  [ "$differ" = 0 ] || fail "the scalable icon differs from the 32 px one in $differ pixels"
  echo "the scalable icon draws the 32 px icon's pixels"
else
  echo "not compared: the scalable icon with the 32 px one (rsvg-convert or ImageMagick is missing)"
fi

for page in "$root"/usr/share/man/man6/*.6; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$(basename "$page"): $warnings"
  LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" 2>/dev/null | grep -q '^NAME' \
    || fail "$(basename "$page") does not render"
done
newest=$(grep -o '<release version="[^"]*"' "$root/usr/share/metainfo/$id.metainfo.xml" | head -n1)
[ "$newest" = "<release version=\"$version\"" ] || fail "the metainfo's newest release is $newest, not $version"
for page in "$root"/usr/share/man/man6/*.6; do
  grep -q "^\.TH .* \"ZERVINY $version\" " "$page" || fail "$(basename "$page") is not of version $version"
done
[ "$failed" = 0 ] && echo "PASS"
exit "$failed"
