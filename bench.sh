#!/usr/bin/env bash
# ./bench.sh [--native] [PASSES]: installs what is missing, builds the Windows program and
# the native frametimes tool if needed, plays the committed camera path PASSES times
# (default 3) as fast as the program draws, in the default 800 x 600 window under Wine, and
# prints the frame-time summary. Writes bench/frametimes.png (and its data) and keeps the
# log as bench/last.log, the baseline of the next run. With --native the program is the
# Linux build on X11/GLX (dist-linux/, a private Xvfb and settings folder of its own), its
# log kept as bench/last-native.log and its plot as bench/frametimes-native.png.
set -eu
cd "$(dirname "$0")"
native=false
if [ "${1:-}" = --native ]; then native=true; shift; fi
passes=${1:-3}
case $passes in ''|*[!0-9]*) echo "usage: ./bench.sh [--native] [PASSES]" >&2; exit 2 ;; esac
tools/deps.sh
tools/configure.sh native
cmake --build build/native -j "$(nproc)" --target frametimes >/dev/null
mkdir -p bench

if $native; then
  tools/configure.sh linux
  cmake --build build/linux -j "$(nproc)" --target LightingDemo >/dev/null
  cmake --install build/linux --prefix dist-linux --component runtime >/dev/null
  export LD_X11_ROOT=$PWD/build/linux/x11-bench
  unset DISPLAY
  trap 'tools/x11-run.sh --stop build/linux' EXIT
  settings=$(mktemp -d)
  rm -f dist-linux/Demo/demo.log dist-linux/Demo/timedemo.txt
  (cd dist-linux/Demo && XDG_CONFIG_HOME=$settings timeout 900 ../../tools/x11-run.sh ./LightingDemo \
     +timedemo bench.dem "$passes" +quit) >bench/program-native.out 2>&1 \
    || { echo "bench: the program failed:"; cat bench/program-native.out; rm -rf "$settings"; exit 1; }
  rm -rf "$settings"
  [ -s dist-linux/Demo/timedemo.txt ] || { echo "bench: no timedemo.txt:"; cat bench/program-native.out; exit 1; }
  cp dist-linux/Demo/demo.log bench/this-native.log
  echo "bench: $passes passes of Demos/bench.dem at 800 x 600 windowed, native X11/GLX ($(uptime | sed 's/.*load/load/'))"
  baseline=()
  [ -f bench/last-native.log ] && baseline=(--baseline bench/last-native.log)
  build/native/tools/frametimes/frametimes bench/this-native.log "${baseline[@]}" --plot bench/frametimes-native.png
  mv bench/this-native.log bench/last-native.log
  exit 0
fi

tools/configure.sh windows
cmake --build build/windows -j "$(nproc)" --target LightingDemo >/dev/null
cmake --install build/windows --prefix dist --component runtime >/dev/null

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
