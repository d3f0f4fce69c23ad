#!/usr/bin/env bash
# The page's tests: serves the built page on a free loopback port and runs page_test.js in
# Debian's chromium (or ZERVINY_CHROMIUM) through playwright-core, installed with npm ci from
# package-lock.json. Skipped (77) without the page, a chromium or npm.
#   run.sh WEB_TWIN SITE_DIR [--bench]
set -euo pipefail
twin=$(realpath "$1") site=$2
here=$(cd "$(dirname "$0")" && pwd)
if [ ! -f "$site/index.html" ] || [ ! -f "$site/zerviny.wasm" ]; then
  echo "run.sh: no page in $site (bash scripts/web.sh build makes it)"
  exit 77
fi
chromium=${ZERVINY_CHROMIUM:-$(command -v chromium || true)}
if [ -z "$chromium" ] || ! command -v npm >/dev/null; then
  echo "run.sh: no chromium or no npm"
  exit 77
fi
if [ ! -f "$here/node_modules/.package-lock.json" ] ||
   [ "$here/package-lock.json" -nt "$here/node_modules/.package-lock.json" ]; then
  (cd "$here" && npm ci --no-audit --no-fund --loglevel=error)
fi
work=$(mktemp -d)
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$site" >"$work/server.log" 2>&1 &
server=$!
trap 'kill $server 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 50); do
  python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/')" \
    2>/dev/null && break
  sleep 0.1
done
ZERVINY_TWIN=$twin ZERVINY_URL=http://127.0.0.1:$port/ ZERVINY_CHROMIUM=$chromium \
  ZERVINY_WORK=$work node ${ZERVINY_NODE_OPTIONS:-} "$here/page_test.js" "${@:3}"
