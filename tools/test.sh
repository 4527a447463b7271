#!/bin/bash
# Installs what is missing, builds everything and runs every test, then
# builds the logic libraries (platform text, engine, XML) with
# AddressSanitizer and UndefinedBehaviorSanitizer and runs their tests.
# Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/install-deps.sh
./tools/check-walls.sh
jobs=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DDROWMERE_GUI=OFF -DDROWMERE_BENCH=OFF -DDROWMERE_SANITIZE=ON
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"
