#!/usr/bin/env bash
# Installs what is missing, checks the layering of the folders, builds every configuration
# and runs every test:
#   1. the portable libraries natively under ASan+UBSan,
#   2. the file readers' libFuzzer targets briefly over their seed corpora (clang), side by
#      side,
#   3. everything cross-built for Windows, under Wine on a private Xvfb (or on the
#      display that LD_TEST_DISPLAY names),
#   4. the native Linux platform (X11/GLX) and what runs on it, on a private Xvfb with
#      Mesa's llvmpipe (or on LD_TEST_DISPLAY).
# LD_FUZZ_SECONDS sets the time each fuzzer gets (default 10). At the end no Wine process
# of this tree is left running.
set -euo pipefail
cd "$(dirname "$0")"
tools/deps.sh
jobs=$(nproc)
status=0
started=$SECONDS

# Processes of this tree's Wine prefixes: Wine programs do not carry the prefix on their
# command line, their environment does.
tree_wine_processes() {
  local n=0 p
  for p in /proc/[0-9]*; do
    tr '\0' '\n' 2>/dev/null <"$p/environ" | grep -q "^WINEPREFIX=$PWD/build/" && n=$((n + 1))
  done
  echo "$n"
}
wine_counts() {
  echo "wine processes $1: wineserver (whole machine, pgrep -f wineserver) $(pgrep -fc wineserver || true)," \
       "this tree's $(tree_wine_processes)"
}
# Every Wine root of the Windows build: the tests' own and the script tests' copies.
stop_wine() {
  local root i
  for root in build/windows/wine*/; do
    [ -d "$root" ] && LD_WINE_ROOT="$root" tools/wine-run.sh --stop
  done
  for i in $(seq 1 50); do
    [ "$(tree_wine_processes)" -eq 0 ] && break
    sleep 0.1
  done
}
wine_counts before

# Includes run only down the folders' layers.
tools/check_layers.sh || status=1

tools/configure.sh native
tools/configure.sh windows
tools/configure.sh linux
fuzzing=false
if compgen -G 'tests/fuzz/*_fuzz.cpp' >/dev/null; then
  fuzzing=true
  tools/configure.sh fuzz
fi

# The builds run side by side; each shows its output once it is done.
build() {
  local t=$SECONDS
  if cmake --build "build/$1" -j "$jobs" >"build/$1/build.log" 2>&1; then
    grep -E 'warning:|error:' "build/$1/build.log" || true
    echo "build $1: done in $((SECONDS - t)) s"
  else
    cat "build/$1/build.log"
    echo "build $1: FAILED"
    return 1
  fi
}
build native & native_build=$!
build windows & windows_build=$!
build linux & linux_build=$!
if $fuzzing; then build fuzz & fuzz_build=$!; fi
built=true
wait $native_build || built=false
wait $windows_build || built=false
wait $linux_build || built=false
if $fuzzing; then wait $fuzz_build || built=false; fi
$built || { echo "all: build failed"; exit 1; }

ctest --test-dir build/native -j "$jobs" --output-on-failure --timeout 300 2>&1 \
  | tee build/native/ctest.log || status=1

fuzz_passed=0 fuzz_failed=0
if $fuzzing; then
  t=$SECONDS
  for src in tests/fuzz/*_fuzz.cpp; do
    name=$(basename "$src" .cpp)
    seeds="tests/fuzz/corpus/${name%_fuzz}"
    work="build/fuzz/corpus-$name"
    mkdir -p "$work" "$seeds"
    rm -f "build/fuzz/$name.failed"
    # New inputs go to the work folder; the committed seeds are only read.
    ( build/fuzz/fuzz/"$name" -max_total_time="${LD_FUZZ_SECONDS:-10}" -print_final_stats=0 \
        "$work" "$seeds" >"build/fuzz/$name.log" 2>&1 || touch "build/fuzz/$name.failed" ) &
  done
  wait
  for src in tests/fuzz/*_fuzz.cpp; do
    name=$(basename "$src" .cpp)
    if [ -f "build/fuzz/$name.failed" ]; then
      echo "fuzz $name: FAILED (build/fuzz/$name.log)"; tail -n 30 "build/fuzz/$name.log"
      fuzz_failed=$((fuzz_failed + 1)); status=1
    else
      echo "fuzz $name: passed"; fuzz_passed=$((fuzz_passed + 1))
    fi
  done
  echo "fuzzers: $((SECONDS - t)) s"
fi

if [ -n "${LD_TEST_DISPLAY:-}" ]; then export DISPLAY=$LD_TEST_DISPLAY; else unset DISPLAY; fi
trap 'stop_wine; tools/x11-run.sh --stop build/linux' EXIT
ctest --test-dir build/windows -j "$jobs" --output-on-failure --timeout 300 2>&1 \
  | tee build/windows/ctest.log || status=1
ctest --test-dir build/linux -j "$jobs" --output-on-failure --timeout 300 2>&1 \
  | tee build/linux/ctest.log || status=1
tools/x11-run.sh --stop build/linux
stop_wine
wine_counts after
left=$(tree_wine_processes)
if [ "$left" -ne 0 ]; then
  echo "test.sh: $left Wine processes of this tree are still running"
  status=1
fi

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
echo "all: $((nt - nf + fuzz_passed + wt - wf + lt - lf)) passed, $((nf + fuzz_failed + wf + lf)) failed; $((SECONDS - started)) s"
exit $status
