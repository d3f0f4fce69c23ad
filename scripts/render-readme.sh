#!/usr/bin/env bash
# Renders the README's pictures into docs/ with the headless backend.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -f build/build.ninja ] && [ ! -f build/Makefile ]; then
  if command -v ninja >/dev/null; then
    cmake -S . -B build -G Ninja
  else
    cmake -S . -B build
  fi
fi
cmake --build build --target zerviny-render
build/tools/render/zerviny-render docs
