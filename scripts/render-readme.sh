#!/usr/bin/env bash
# Renders the README's pictures into docs/ with the headless backend.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release --target zerviny-render
build/release/tools/render/zerviny-render docs
