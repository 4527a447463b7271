#!/bin/bash
# Installs what is missing, builds everything and runs every test, then
# builds the logic libraries (platform text, engine, XML) with
# AddressSanitizer and UndefinedBehaviorSanitizer and runs their tests.
# Each test run gets a fresh, empty temporary folder (TMPDIR) and must leave
# it empty: whatever a test leaves in it fails the run and is named. (The GUI
# tests keep Qt's settings and runtime folders in scratch folders of their
# own there, removed when they end.)
# Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/install-deps.sh
./tools/check-walls.sh
jobs=$(nproc)

# Everything the runs below keep lives in one folder, removed however the
# script ends.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
# run_tests BUILD_DIR: runs the build's tests with a fresh TMPDIR, then fails
# when a test failed or when anything is left in that TMPDIR.
run_tests() {
  local tmp="$scratch/tmp-$(basename "$1")"
  mkdir "$tmp"
  local status=0
  TMPDIR="$tmp" ctest --test-dir "$1" --output-on-failure -j "$jobs" || status=$?
  if [ -n "$(ls -A "$tmp")" ]; then
    echo "The tests of $1 left these in their temporary folder:" >&2
    find "$tmp" -mindepth 1 -maxdepth 2 | sed "s|^$tmp/|  |" | sort >&2
    status=1
  fi
  return "$status"
}

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$jobs"
run_tests build

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DDROWMERE_GUI=OFF -DDROWMERE_BENCH=OFF -DDROWMERE_SANITIZE=ON
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 run_tests build-asan
