#!/usr/bin/env bash
# Installs what the tests need, builds everything and runs every test: the unit and headless
# screen tests, the real window under Xvfb, and a short fuzzing run of the file readers.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh test
# The options are set, not left to the cache: play.sh turns the tests off in the same folder.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZERVINY_TESTS=ON -DZERVINY_BENCH=ON
cmake --build build
ctest --test-dir build --output-on-failure --no-tests=error -j2
if [ -x scripts/fuzz.sh ] || [ -f scripts/fuzz.sh ]; then
  bash scripts/fuzz.sh
fi
