#!/bin/sh
# Builds the document loader's libFuzzer target with clang and runs it.
# Usage: tools/xml-fuzz/run.sh [SECONDS]   (default 60)
# Seeds come from tests/xml/fixtures; findings land in build-xml-fuzz/.
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
out="$root/build-xml-fuzz"
seconds="${1:-60}"
mkdir -p "$out/corpus"
cp "$root"/tests/xml/fixtures/* "$out/corpus/" 2>/dev/null || true
clang++-14 -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$root" "$root/tools/xml-fuzz/XmlLoadFuzzer.cpp" "$root"/xml/*.cpp "$root"/platform/text/*.cpp \
  -lgtest -pthread -o "$out/xml_load_fuzzer"
cd "$out"
./xml_load_fuzzer -max_total_time="$seconds" -max_len=65536 -timeout=10 corpus
