#!/usr/bin/env bash
# Installs what is missing, builds the Windows program and starts it under Wine from
# dist/ (on its own Xvfb when no DISPLAY is set). With --native it builds the program for
# Linux (X11, GLX) and starts it from dist-linux/ instead.
set -eu
cd "$(dirname "$0")"
tools/deps.sh
if [ "${1:-}" = --native ]; then
  tools/configure.sh linux
  cmake --build build/linux -j "$(nproc)" --target LightingDemo
  cmake --install build/linux --prefix dist-linux --component runtime >/dev/null
  [ -n "${DISPLAY:-}" ] || echo "No DISPLAY: the program runs on a private Xvfb server."
  LD_X11_ROOT="$PWD/build/linux/x11" exec tools/x11-run.sh "$PWD/dist-linux/Demo/LightingDemo"
fi
tools/configure.sh windows
cmake --build build/windows -j "$(nproc)" --target LightingDemo
cmake --install build/windows --prefix dist --component runtime >/dev/null
[ -n "${DISPLAY:-}" ] || echo "No DISPLAY: the program runs on a private Xvfb server."
cd dist/Demo
LD_WINE_ROOT="$PWD/../../build/windows/wine" exec ../../tools/wine-run.sh LightingDemo.exe
