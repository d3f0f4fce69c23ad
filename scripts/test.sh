#!/usr/bin/env bash
# Installs what the tests need, checks the formatting, builds everything with warnings as
# errors and runs every test: the unit and headless screen tests, the real window under Xvfb,
# and a short fuzzing run of the file readers.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh test
bash scripts/check.sh
# The preset fails the run when it finds no test at all.
ctest --preset ci -j2
bash scripts/fuzz.sh
