#!/usr/bin/env bash
# Installs what is missing, checks the layering of the folders, builds both
# configurations and runs every test:
#   1. the portable libraries natively under ASan+UBSan,
#   2. the file readers' libFuzzer targets briefly over their seed corpora (clang),
#   3. everything cross-built for Windows, under Wine on a private Xvfb (or on the
#      display that LD_TEST_DISPLAY names),
#   4. the native Linux platform (X11/GLX) and what runs on it, on a private Xvfb with
#      Mesa's llvmpipe (or on LD_TEST_DISPLAY).
# LD_FUZZ_SECONDS sets the time each fuzzer gets (default 10).
set -euo pipefail
cd "$(dirname "$0")"
tools/deps.sh
jobs=$(nproc)
status=0

# Includes run only down the folders' layers.
tools/check_layers.sh || status=1

tools/configure.sh native
cmake --build build/native -j "$jobs"
tools/configure.sh windows
cmake --build build/windows -j "$jobs"
tools/configure.sh linux
cmake --build build/linux -j "$jobs"

ctest --test-dir build/native -j "$jobs" --output-on-failure --timeout 300 2>&1 \
  | tee build/native/ctest.log || status=1

fuzz_passed=0 fuzz_failed=0
if compgen -G 'tests/fuzz/*_fuzz.cpp' >/dev/null; then
  tools/configure.sh fuzz
  cmake --build build/fuzz -j "$jobs"
  for src in tests/fuzz/*_fuzz.cpp; do
    name=$(basename "$src" .cpp)
    seeds="tests/fuzz/corpus/${name%_fuzz}"
    work="build/fuzz/corpus-$name"
    mkdir -p "$work" "$seeds"
    # New inputs go to the work folder; the committed seeds are only read.
    if build/fuzz/fuzz/"$name" -max_total_time="${LD_FUZZ_SECONDS:-10}" -print_final_stats=0 \
         "$work" "$seeds" >"build/fuzz/$name.log" 2>&1; then
      echo "fuzz $name: passed"; fuzz_passed=$((fuzz_passed + 1))
    else
      echo "fuzz $name: FAILED (build/fuzz/$name.log)"; tail -n 30 "build/fuzz/$name.log"
      fuzz_failed=$((fuzz_failed + 1)); status=1
    fi
  done
fi

if [ -n "${LD_TEST_DISPLAY:-}" ]; then export DISPLAY=$LD_TEST_DISPLAY; else unset DISPLAY; fi
trap 'tools/wine-run.sh --stop build/windows; tools/x11-run.sh --stop build/linux' EXIT
ctest --test-dir build/windows -j "$jobs" --output-on-failure --timeout 300 2>&1 \
  | tee build/windows/ctest.log || status=1
ctest --test-dir build/linux -j "$jobs" --output-on-failure --timeout 300 2>&1 \
  | tee build/linux/ctest.log || status=1

# One closing line for all runs.
count() {
  local line
  line=$(sed -n 's/.*tests passed, \([0-9]*\) tests\{0,1\} failed out of \([0-9]*\).*/\1 \2/p' "$1" | tail -n 1)
  echo "${line:-0 0}"
}
read -r nf nt <<<"$(count build/native/ctest.log)"
read -r wf wt <<<"$(count build/windows/ctest.log)"
read -r lf lt <<<"$(count build/linux/ctest.log)"
echo "native: $((nt - nf)) passed, $nf failed; fuzz: $fuzz_passed passed, $fuzz_failed failed; windows: $((wt - wf)) passed, $wf failed; linux: $((lt - lf)) passed, $lf failed"
echo "all: $((nt - nf + fuzz_passed + wt - wf + lt - lf)) passed, $((nf + fuzz_failed + wf + lf)) failed"
exit $status
