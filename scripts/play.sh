#!/usr/bin/env bash
# Installs what the game needs, builds it and starts it. The game keeps its files
# (Standart.pol, saved boards and games, the move log) in the folder play/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh play
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DZERVINY_TESTS=OFF -DZERVINY_BENCH=OFF
cmake --build build --target zerviny
mkdir -p play
cd play
exec ../build/zerviny
