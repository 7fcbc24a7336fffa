#!/usr/bin/env bash
# Configures and builds one build tree. Usage: scripts/build.sh [release|asan|fuzz|optimized]
# The trees are build/ (release), build-asan/, build-fuzz/ and build-opt/ (CMake's Release: -O3,
# whose extra warnings the other trees do not see) in the source folder.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
kind=${1:-release}
case "$kind" in
  release) dir=build;      flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
  asan)    dir=build-asan; flags=(-DCMAKE_BUILD_TYPE=Debug -DKORVANE_SANITIZE=ON -DKORVANE_BENCH=OFF) ;;
  fuzz)    dir=build-fuzz; flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANE_FUZZ=ON -DKORVANE_BENCH=OFF
                                  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++) ;;
  optimized) dir=build-opt; flags=(-DCMAKE_BUILD_TYPE=Release) ;;
  *) echo "usage: $0 [release|asan|fuzz|optimized]" >&2; exit 2 ;;
esac
cmake -S "$here" -B "$here/$dir" -G Ninja "${flags[@]}" >/dev/null
cmake --build "$here/$dir"  # honours CMAKE_BUILD_PARALLEL_LEVEL
