#!/usr/bin/env bash
# Installs what the tests need, checks the formatting, builds everything with warnings as
# errors and runs every test: the unit and headless screen tests, the real window under Xvfb,
# the unit and headless tests again under AddressSanitizer and UndefinedBehaviorSanitizer,
# and a short fuzzing run of the file readers.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh test
bash scripts/check.sh
# The presets fail the run when they find no test at all.
ctest --preset ci -j2
# The real window stays on the ci build; its display libraries are not ours to sanitize.
cmake --preset asan >/dev/null
cmake --build --preset asan
ctest --preset asan -j2 --exclude-regex '^(window_|game_without_display)'
bash scripts/fuzz.sh
