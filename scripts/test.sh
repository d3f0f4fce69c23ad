#!/usr/bin/env bash
# Installs what the tests need, checks the formatting, builds everything with warnings as
# errors and runs every test: the unit and headless screen tests, the real window under Xvfb,
# the Debian package and its checks, the page in a real Chromium against the headless
# backend, the unit and headless tests again under
# AddressSanitizer and UndefinedBehaviorSanitizer, and a fixed fuzzing run of
# every reader.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh test
bash scripts/check.sh
# The Debian package, for the package tests (lintian, installing it with apt).
bash scripts/package.sh
# The game for the browser, which the page's tests (web_page_in_chromium) drive in Chromium,
# and the solver's table in the page's memory (web_table_in_page).
WEB_JOBS=2 bash scripts/web.sh build
# The presets fail the run when they find no test at all.
ctest --preset ci -j2
# The real window and the package stay on their own builds: the display libraries are not
# ours to sanitize, and the package is installed once.
cmake --preset asan >/dev/null
cmake --build --preset asan
ctest --preset asan -j2 --exclude-regex '^(window_|game_without_display|package_|web_page|web_table)'
# Every reader's fuzz target, from its checked-in seeds with a fixed seed and run count.
bash scripts/fuzz-ci.sh
