#!/usr/bin/env bash
# Builds the game for the browser into build-web/site/ (index.html, zerviny.js, zerviny.wasm:
# a static folder for any web server) and serves it on http://127.0.0.1:8000/ until Ctrl+C.
# "web.sh build" only builds. Installs what it needs first (scripts/deps.sh web).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh web
# Debian's emscripten runs on Debian's node modules, also under a node of another origin.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
jobs=${WEB_JOBS:-$(nproc)}
# The font decoder runs at build time, on this machine: built here with the host compiler.
mkdir -p build-web/host
if [ ! -x build-web/host/zerviny_fontgen ] ||
   [ tools/fontgen/fontgen.cpp -nt build-web/host/zerviny_fontgen ]; then
  c++ -std=c++20 -O2 -o build-web/host/zerviny_fontgen tools/fontgen/fontgen.cpp -lz
fi
if [ ! -f build-web/CMakeCache.txt ]; then
  emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DZERVINY_SDL=OFF -DZERVINY_TESTS=OFF -DZERVINY_BENCH=OFF \
    -DZERVINY_HOST_FONTGEN="$PWD/build-web/host/zerviny_fontgen" >/dev/null
fi
cmake --build build-web -j "$jobs"
echo "web.sh: the page is in build-web/site/"
[ "${1:-serve}" = build ] && exit 0
echo "web.sh: serving it on http://127.0.0.1:8000/ (Ctrl+C ends)"
exec python3 -m http.server 8000 --bind 127.0.0.1 --directory build-web/site
