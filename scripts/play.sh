#!/usr/bin/env bash
# Installs what the game needs, builds it and starts it. The game keeps its files
# (Standart.pol, saved boards and games, the move log) in the folder play/ beside the sources,
# which it makes when it is missing; further arguments go to the game (--fullscreen, say).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh play
cmake --preset release >/dev/null
cmake --build --preset release
exec build/release/zerviny --dir play "$@"
