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
# The builds, the native tests and the fuzzers run side by side, the Wine prefix boots
# during the Windows build; then the Windows and the linux tests run side by side. Each
# job's output shows once it is done.
# LD_FUZZ_SECONDS sets the time each fuzzer gets (default 10). At the end no Wine process
# of this tree is left running.
set -euo pipefail
cd "$(dirname "$0")"
tools/deps.sh
jobs=$(nproc)
status=0
started=$SECONDS

# Processes of this tree: Wine programs do not carry the prefix on their command line,
# their environment does; the X servers and whatever else the tests start work in build/.
tree_prefix=$(printf '%s' "$PWD/build/" | sed 's/[][\.*^$]/\\&/g')
tree_glob=$(printf '%s' "$PWD/build/" | sed 's/[][*?\\]/\\&/g')
tree_wine_processes() {
  { grep -lsz "^WINEPREFIX=$tree_prefix" /proc/[0-9]*/environ || true; } | wc -l
}
tree_processes() {
  {
    grep -lsz "^WINEPREFIX=$tree_prefix" /proc/[0-9]*/environ || true
    find /proc/[0-9]*/cwd -maxdepth 0 -lname "$tree_glob*" 2>/dev/null || true
  } | cut -d/ -f3 | sort -u | wc -l
}
# A wineserver that has ended stays a zombie until the container's first process reaps
# it, which can take seconds: those are counted apart from the running ones.
wine_counts() {
  local all ended
  all=$(pgrep -fc wineserver || true)
  ended=$(pgrep -fc -r Z wineserver || true)
  echo "wine processes $1: wineserver (whole machine, pgrep -f wineserver) $((all - ended)) running" \
       "and $ended ended but not yet reaped, this tree's $(tree_wine_processes);" \
       "processes of this tree in all $(tree_processes)"
}
# Stops every Wine root of the Windows build (the tests' own and the script tests' copies),
# then waits until no process of the tree is left.
stop_wine() {
  local root i stops=()
  for root in build/windows/wine*/; do
    [ -d "$root" ] || continue
    LD_WINE_ROOT="$root" tools/wine-run.sh --stop &
    stops+=($!)
  done
  [ ${#stops[@]} -eq 0 ] || wait "${stops[@]}"
  for i in $(seq 1 100); do
    [ "$(tree_processes)" -eq 0 ] && break
    sleep 0.05
  done
}
wine_counts before

# Includes run only down the folders' layers.
tools/check_layers.sh || status=1

if [ -n "${LD_TEST_DISPLAY:-}" ]; then export DISPLAY=$LD_TEST_DISPLAY; else unset DISPLAY; fi
trap 'tools/x11-run.sh --stop build/linux; stop_wine' EXIT

build() {
  local t=$SECONDS
  tools/configure.sh "$1" || { echo "configure $1: FAILED"; return 1; }
  if cmake --build "build/$1" -j "$jobs" >"build/$1/build.log" 2>&1; then
    grep -E 'warning:|error:' "build/$1/build.log" || true
    echo "build $1: done in $((SECONDS - t)) s"
  else
    cat "build/$1/build.log"
    echo "build $1: FAILED"
    return 1
  fi
}
run_ctest() {
  local t=$SECONDS rc=0
  ctest --test-dir "build/$1" -j "$jobs" --output-on-failure --timeout 300 >"build/$1/ctest.log" 2>&1 || rc=$?
  cat "build/$1/ctest.log"
  echo "tests $1: $((SECONDS - t)) s"
  return $rc
}
fuzz() {
  local t=$SECONDS src name seeds work failed=0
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
      failed=1
    else
      echo "fuzz $name: passed"
    fi
  done
  echo "fuzzers: $((SECONDS - t)) s"
  return $failed
}

# Runs the named jobs side by side, each with its output in build/JOB.out, shown once it
# is done. Succeeds when every job did; $failed_jobs names those that did not.
side_by_side() {
  local job rc pid ok=0
  declare -A job_of=()
  for job in "$@"; do
    "$job" >"build/$job.out" 2>&1 &
    job_of[$!]=$job
  done
  failed_jobs=
  while [ ${#job_of[@]} -gt 0 ]; do
    rc=0
    wait -n -p pid "${!job_of[@]}" || rc=$?
    job=${job_of[$pid]}
    unset "job_of[$pid]"
    cat "build/$job.out"
    [ $rc -eq 0 ] || { echo "$job: FAILED"; failed_jobs+=" $job"; ok=1; }
  done
  return $ok
}

native() { build native && run_ctest native; }
fuzzing() { build fuzz && fuzz; }
windows_build() {
  # The prefix boots (ten seconds) while the build runs; the tests' first Wine run would
  # otherwise wait for it.
  mkdir -p build/windows
  LD_WINE_ROOT=build/windows/wine tools/wine-run.sh --boot >build/windows/boot.out 2>&1 &
  local boot=$! rc=0
  build windows || rc=1
  wait $boot || { cat build/windows/boot.out; echo "windows: the Wine prefix did not boot"; rc=1; }
  return $rc
}
linux_build() { build linux; }
windows_tests() { run_ctest windows; }
linux_tests() { run_ctest linux; }

# First every build, the native tests and the fuzzers, which keep the cores busy; then the
# tests that draw on an X server (frame-timed, some with real input), on a machine that
# has only them to run.
mkdir -p build
rm -f build/*.out build/*/ctest.log
first=(native windows_build linux_build)
compgen -G 'tests/fuzz/*_fuzz.cpp' >/dev/null && first+=(fuzzing)
side_by_side "${first[@]}" || status=1
second=()
[[ " $failed_jobs " == *" windows_build "* ]] || second+=(windows_tests)
[[ " $failed_jobs " == *" linux_build "* ]] || second+=(linux_tests)
[ ${#second[@]} -eq 0 ] || side_by_side "${second[@]}" || status=1

tools/x11-run.sh --stop build/linux
stop_wine
wine_counts after
left=$(tree_processes)
if [ "$left" -ne 0 ]; then
  echo "test.sh: $left processes of this tree are still running"
  status=1
fi

# One closing line for all runs.
count() {
  local line
  line=$(sed -n 's/.*tests passed, \([0-9]*\) tests\{0,1\} failed out of \([0-9]*\).*/\1 \2/p' "$1" 2>/dev/null | tail -n 1)
  echo "${line:-0 0}"
}
fuzz_passed=$(grep -c '^fuzz .*: passed$' build/fuzzing.out 2>/dev/null || true)
fuzz_failed=$(grep -c '^fuzz .*: FAILED' build/fuzzing.out 2>/dev/null || true)
read -r nf nt <<<"$(count build/native/ctest.log)"
read -r wf wt <<<"$(count build/windows/ctest.log)"
read -r lf lt <<<"$(count build/linux/ctest.log)"
echo "native: $((nt - nf)) passed, $nf failed; fuzz: $fuzz_passed passed, $fuzz_failed failed; windows: $((wt - wf)) passed, $wf failed; linux: $((lt - lf)) passed, $lf failed"
# A configuration that did not build ran no tests: the counts alone would read as clean.
unbuilt=$(cat build/*.out 2>/dev/null | sed -n 's/^\(configure\|build\) \(.*\): FAILED$/\2/p' | sort -u | tr '\n' ' ')
[ -z "$unbuilt" ] || echo "not built, so not tested: $unbuilt"
echo "all: $((nt - nf + fuzz_passed + wt - wf + lt - lf)) passed, $((nf + fuzz_failed + wf + lf)) failed${unbuilt:+, $(wc -w <<<"$unbuilt") not built}; $((SECONDS - started)) s"
exit $status
