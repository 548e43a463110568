#!/usr/bin/env bash
# Installs what is missing, builds the Windows program and starts it under Wine from
# dist/ (on its own Xvfb when no DISPLAY is set).
set -eu
cd "$(dirname "$0")"
tools/deps.sh
tools/configure.sh windows
cmake --build build/windows -j "$(nproc)" --target LightingDemo
cmake --install build/windows --prefix dist --component runtime >/dev/null
[ -n "${DISPLAY:-}" ] || echo "No DISPLAY: the program runs on a private Xvfb server."
cd dist/Demo
LD_WINE_ROOT="$PWD/../../build/windows/wine" exec ../../tools/wine-run.sh LightingDemo.exe
