#!/usr/bin/env bash
# The habits the tree keeps: every C++ file formatted as .clang-format says, and the whole
# project built with warnings as errors (the "ci" preset, which the tests then use).
set -euo pipefail
cd "$(dirname "$0")/.."
format=clang-format-14
command -v "$format" >/dev/null || format=clang-format
git ls-files -z '*.cpp' '*.h' | xargs -0 "$format" --dry-run --Werror
cmake --preset ci >/dev/null
cmake --build --preset ci
