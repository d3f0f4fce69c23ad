#!/usr/bin/env bash
# Installs what the game needs, builds it and starts it. The game keeps its files
# (Standart.pol, saved boards and games, the move log) in the folder play/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh play
cmake --preset release >/dev/null
cmake --build --preset release
mkdir -p play
cd play
exec ../build/release/zerviny
