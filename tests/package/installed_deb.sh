#!/usr/bin/env bash
# The Debian package as a player gets it: installed with apt (its solver reading its data),
# /usr/games/zerviny started under Xvfb with a fresh HOME, its window compared pixel for pixel
# with the headless picture of the fully drawn title (drawn by zerviny-render), then into the
# menu, the board saved under a typed name, and the game quit from the menu with status 0. At the end the package, and
# whatever apt installed along with it, is purged, and the machine's package list must be as
# it was before.
#
#   installed_deb.sh DEB_DIR VERSION APP_ID RENDER
#
# Where the saved board must land: with ZERVINY_CHECK_DATA_FOLDER=1 (the default), in the
# fresh HOME's data folder ~/.local/share/zerviny (created with mode 0700), and nothing in the
# folder the game was started from; with 0, in the folder the game was started from, where
# builds before the data folder kept them.
#
# Exit status: 0 pass, 1 fail, 77 skipped (not root, no apt, no Xvfb, xdotool or ImageMagick,
# no package built, or zerviny already installed on this machine, which the test leaves alone).
set -uo pipefail
deb_dir=$1
version=$2
id=$3
render=$(realpath "$4")
check_data_folder=${ZERVINY_CHECK_DATA_FOLDER:-1}

skip() {
  echo "SKIP: $*"
  exit 77
}
[ "$(id -u)" = 0 ] || skip "installing a package needs root"
for tool in apt-get dpkg-query; do
  command -v "$tool" >/dev/null || skip "$tool is not installed"
done
for tool in Xvfb xdotool import compare convert; do
  command -v "$tool" >/dev/null || skip "$tool is not installed"
done
deb=$deb_dir/zerviny_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || skip "no $deb: scripts/package.sh builds it"
deb=$(realpath "$deb")
status=$(dpkg-query -W -f='${db:Status-Status}' zerviny 2>/dev/null)
[ -z "$status" ] || [ "$status" = not-installed ] \
  || skip "zerviny is on this machine already ($status): left alone"

work=$(mktemp -d "${TMPDIR:-/tmp}/zerviny-deb.XXXXXX")
chmod 755 "$work"
failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}
# The packages on the machine, with their state and version (those only remembered as not
# installed left out).
packages() {
  dpkg-query -W -f='${db:Status-Abbrev}|${binary:Package} ${Version}\n' | awk -F'|' 'substr($1, 2, 1) != "n"' | sort
}
apt_get() {
  DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 -y "$@" >>"$work/apt.log" 2>&1
}

xvfb_pid=
app_pid=
installed=0
packages >"$work/before"
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  if [ "$installed" = 1 ]; then
    apt_get purge zerviny || fail "apt-get purge zerviny (see $work/apt.log)"
    # What apt installed along with the package goes again.
    local added
    added=$(comm -13 <(cut -d'|' -f2 "$work/before" | cut -d' ' -f1) <(packages | cut -d'|' -f2 | cut -d' ' -f1))
    if [ -n "$added" ]; then
      # shellcheck disable=SC2086
      apt_get purge $added || fail "apt-get purge $added"
    fi
    packages >"$work/after"
    diff "$work/before" "$work/after" || fail "the package list is not as it was (< before, > after)"
    [ ! -e /usr/games/zerviny ] || fail "/usr/games/zerviny is still there"
  fi
  if [ "$failed" = 0 ]; then rm -rf "$work"; else echo "kept $work"; fi
}
trap 'cleanup; exit 1' INT TERM

run() {
  # The headless picture of the title, drawn before anything is installed.
  "$render" "$work/reference" >/dev/null || { fail "zerviny-render"; return; }

  echo "installing $deb"
  installed=1
  apt_get install --no-install-recommends "$deb" || { fail "apt-get install (see $work/apt.log)"; return; }
  for file in /usr/games/zerviny /usr/bin/zerviny-solve /usr/bin/zerviny-render \
    "/usr/share/applications/$id.desktop" "/usr/share/metainfo/$id.metainfo.xml" \
    "/usr/share/icons/hicolor/48x48/apps/$id.png" "/usr/share/icons/hicolor/scalable/apps/$id.svg" \
    /usr/share/doc/zerviny/copyright /usr/share/zerviny/endgame-cross.bin \
    /usr/share/zerviny/endgame-standard.bin; do
    [ -e "$file" ] || fail "$file is not installed"
  done
  [ "$(man -w zerviny 2>/dev/null)" = /usr/share/man/man6/zerviny.6.gz ] || fail "man zerviny finds no page"
  [ "$(/usr/bin/zerviny-solve --version | head -n1)" = "zerviny-solve (ZERVINY) $version" ] \
    || fail "the installed zerviny-solve --version is not $version"
  # The installed solver reads its data: the cross from its centre in under a million nodes
  # (about two million without the positions of few pegs).
  local nodes
  nodes=$(/usr/bin/zerviny-solve --threads 1 --text '..ooo../..ooo../ooooooo/ooo_ooo/ooooooo/..ooo../..ooo..' \
    | sed -n 's/^nodes //p')
  [ -n "$nodes" ] && [ "$nodes" -lt 1000000 ] \
    || fail "the installed zerviny-solve searched ${nodes:-no} nodes on the cross (its data unread?)"

  # A display of its own: Xvfb picks a free number and reports it.
  exec 3>"$work/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  exec 3>&-
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
  [ -s "$work/display" ] || { fail "Xvfb did not start"; return; }
  local display
  display=":$(head -n1 "$work/display")"

  # A new player: an empty HOME, no XDG variables, started from an empty folder.
  local home=$work/home start=$work/start
  mkdir "$home" "$start"
  env -i PATH=/usr/bin:/bin:/usr/games HOME="$home" DISPLAY="$display" SDL_VIDEODRIVER=x11 \
    SDL_AUDIODRIVER=dummy /usr/bin/env -C "$start" /usr/games/zerviny \
    >"$work/stdout" 2>"$work/stderr" &
  app_pid=$!
  local wid
  wid=$(DISPLAY=$display timeout 15 xdotool search --sync --onlyvisible --name '^ZERVINY' | head -n1)
  [ -n "$wid" ] || { fail "no window appeared; stderr: $(cat "$work/stderr")"; return; }
  local WIDTH=0 HEIGHT=0
  eval "$(DISPLAY=$display xdotool getwindowgeometry --shell "$wid" | grep -E '^(WIDTH|HEIGHT)=[0-9]+$')"
  echo "window ${WIDTH}x$HEIGHT"
  if [ $((WIDTH * 3)) != $((HEIGHT * 4)) ] || [ $((WIDTH % 640)) != 0 ]; then
    fail "the window is ${WIDTH}x$HEIGHT, not a whole multiple of 640x480"
    return
  fi

  # The title draws itself over a few seconds and then waits for a key.
  local differ=none
  for _ in $(seq 60); do
    sleep 0.5
    DISPLAY=$display import -window "$wid" "$work/window.png" 2>/dev/null || continue
    convert "$work/window.png" -sample 640x480! "$work/window640.png"
    differ=$(compare -metric AE "$work/window640.png" "$work/reference/title.png" null: 2>&1)
    [ "$differ" = 0 ] && break
  done
  [ "$differ" = 0 ] || { fail "the window never showed the title ($differ pixels differ)"; return; }
  echo "the window shows the title"

  # Into the menu, the board saved as TEST, and quit.
  local key
  DISPLAY=$display xdotool mousemove --window "$wid" 20 20
  sleep 0.3
  for key in space wait u wait BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace \
    BackSpace BackSpace t e s t Return wait Escape wait Return; do
    if [ "$key" = wait ]; then sleep 1; else DISPLAY=$display xdotool key "$key"; fi
    sleep 0.1
  done
  for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$app_pid" 2>/dev/null; then
    fail "the game did not end from its menu"
    return
  fi
  wait "$app_pid"
  local code=$?
  app_pid=
  [ "$code" = 0 ] || fail "the game ended with status $code; stderr: $(cat "$work/stderr")"

  local folder=$start
  if [ "$check_data_folder" = 1 ]; then
    folder=$home/.local/share/zerviny
    [ -d "$folder" ] || { fail "no data folder $folder"; return; }
    [ "$(stat -c %a "$folder")" = 700 ] || fail "$folder has mode $(stat -c %a "$folder"), not 700"
    [ -z "$(ls -A "$start")" ] || fail "the game wrote into the folder it was started from: $(ls -A "$start")"
  else
    echo "NOT CHECKED (ZERVINY_CHECK_DATA_FOLDER=0): the files in the data folder of HOME;" \
      "checked in the folder the game was started from instead"
  fi
  [ -f "$folder/Standart.pol" ] || fail "no Standart.pol in $folder"
  [ -f "$folder/TEST.pol" ] || fail "the saved board TEST.pol is not in $folder"
  cmp -s "$folder/Standart.pol" "$folder/TEST.pol" || fail "TEST.pol is not the standard board"
  [ ! -e "$folder/zaznam.dat" ] || fail "the move log is still there after the game ended"
  echo "the saved board is in $folder"
}

run
cleanup
[ "$failed" = 0 ] && echo "PASS"
exit "$failed"
