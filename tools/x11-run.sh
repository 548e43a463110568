#!/usr/bin/env bash
# Runs a native program of the linux build on an X server:
#   tools/x11-run.sh PROGRAM [ARGS...]
# When no DISPLAY is set it starts a private Xvfb for the build tree that holds the
# program (once; later runs share it), with GLX through Mesa's llvmpipe, and passes the
# program's exit code through.
#
#   tools/x11-run.sh --stop BUILD_DIR   ends the Xvfb it started for that tree.
#
# LD_X11_ROOT names the folder that holds the server's files instead (default:
# BUILD_DIR/x11 of the build tree that holds the program).
set -u

die() { echo "x11-run: $*" >&2; exit 125; }

build_dir_of() {
  local d
  d=$(cd "$(dirname "$1")" 2>/dev/null && pwd) || return 1
  while [ "$d" != / ]; do
    [ -f "$d/CMakeCache.txt" ] && { echo "$d"; return 0; }
    d=$(dirname "$d")
  done
  return 1
}

stop() {
  local root="$1/x11"
  [ -f "$root/xvfb.pid" ] || exit 0
  kill "$(cat "$root/xvfb.pid")" 2>/dev/null
  rm -f "$root/xvfb.pid" "$root/xvfb.display"
  exit 0
}

start_xvfb() {
  if [ -f "$ROOT/xvfb.pid" ] && kill -0 "$(cat "$ROOT/xvfb.pid")" 2>/dev/null; then
    DISPLAY=$(cat "$ROOT/xvfb.display"); export DISPLAY; return
  fi
  command -v Xvfb >/dev/null || die "no DISPLAY and no Xvfb (apt-get install xvfb)"
  local n
  for n in $(seq 300 399); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || break
  done
  setsid Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp 9>&- </dev/null >"$ROOT/xvfb.log" 2>&1 &
  echo $! >"$ROOT/xvfb.pid"
  echo ":$n" >"$ROOT/xvfb.display"
  local i
  for i in $(seq 1 100); do
    [ -e "/tmp/.X11-unix/X$n" ] && break
    sleep 0.05
  done
  [ -e "/tmp/.X11-unix/X$n" ] || die "Xvfb :$n did not start (see $ROOT/xvfb.log)"
  export DISPLAY=":$n"
}

[ $# -ge 1 ] || die "usage: x11-run.sh PROGRAM [ARGS...] | --stop BUILD_DIR"
[ "$1" = --stop ] && { shift; stop "${1:?build dir}"; }

if [ -z "${DISPLAY:-}" ]; then
  if [ -n "${LD_X11_ROOT:-}" ]; then
    ROOT=$LD_X11_ROOT
  else
    b=$(build_dir_of "$1") || die "no build tree above $1 (set LD_X11_ROOT)"
    ROOT="$b/x11"
  fi
  mkdir -p "$ROOT"
  exec 9>"$ROOT/.lock"
  flock 9
  start_xvfb
  flock -u 9
  exec 9>&-
fi
# Software rendering whatever the machine has.
export LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=${GALLIUM_DRIVER:-llvmpipe}
exec "$@"
