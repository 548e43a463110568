#!/usr/bin/env bash
# ./bench.sh [PASSES]: installs what is missing, builds the Windows program and the native
# frametimes tool if needed, plays the committed camera path PASSES times (default 3) as
# fast as the program draws, in the default 800 x 600 window under Wine, and prints the
# frame-time summary. Writes bench/frametimes.png (and its data) and keeps the log as
# bench/last.log, the baseline of the next run.
set -eu
cd "$(dirname "$0")"
passes=${1:-3}
case $passes in ''|*[!0-9]*) echo "usage: ./bench.sh [PASSES]" >&2; exit 2 ;; esac
tools/deps.sh
tools/configure.sh windows
cmake --build build/windows -j "$(nproc)" --target LightingDemo >/dev/null
cmake --install build/windows --prefix dist --component runtime >/dev/null
tools/configure.sh native
cmake --build build/native -j "$(nproc)" --target frametimes >/dev/null

mkdir -p bench
# A Wine root of the benchmark's own: its settings (a fresh default window, VSync as stored
# there) are nobody else's, and its Xvfb runs beside any other.
root=$PWD/build/windows/wine-bench
export LD_WINE_ROOT=$root
unset DISPLAY
trap 'tools/wine-run.sh --stop' EXIT
tools/wine-run.sh reg delete 'HKLM\Software\Kelva' /f >/dev/null 2>&1 || true
rm -f dist/Demo/demo.log dist/Demo/timedemo.txt
(cd dist/Demo && timeout 900 ../../tools/wine-run.sh LightingDemo.exe +timedemo bench.dem "$passes" +quit) \
  >bench/program.out 2>&1 || { echo "bench: the program failed:"; cat bench/program.out; exit 1; }
[ -s dist/Demo/timedemo.txt ] || { echo "bench: no timedemo.txt:"; cat bench/program.out; exit 1; }
cp dist/Demo/demo.log bench/this.log

echo "bench: $passes passes of Demos/bench.dem at 800 x 600 windowed ($(uptime | sed 's/.*load/load/'))"
baseline=()
[ -f bench/last.log ] && baseline=(--baseline bench/last.log)
build/native/tools/frametimes/frametimes bench/this.log "${baseline[@]}" --plot bench/frametimes.png
mv bench/this.log bench/last.log
