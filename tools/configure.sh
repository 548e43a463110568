#!/usr/bin/env bash
# tools/configure.sh PRESET: configures build/PRESET once (again when the cache is gone).
set -eu
cd "$(dirname "$0")/.."
preset=$1
if [ ! -f "build/$preset/CMakeCache.txt" ] || [ ! -f "build/$preset/build.ninja" ]; then
  cmake --preset "$preset" >/dev/null
fi
