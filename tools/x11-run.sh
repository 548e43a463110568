#!/usr/bin/env bash
# Runs a native program of the linux build on an X server:
#   tools/x11-run.sh PROGRAM [ARGS...]
# When no DISPLAY is set it starts a private Xvfb for the build tree that holds the
# program (once; later runs share it), with GLX through Mesa's llvmpipe, and passes the
# program's exit code through.
#
#   tools/x11-run.sh --stop BUILD_DIR   ends the servers it started for that tree.
#
# LD_X11_ROOT names the folder that holds the server's files instead (default:
# BUILD_DIR/x11 of the build tree that holds the program, BUILD_DIR/x11-dummy for the
# server below). With LD_X11_SERVER=xorg-dummy the server is an Xorg with the dummy video
# driver (tools/xorg-dummy.conf), whose RandR really switches display modes; where it
# cannot start, the run ends with exit code 77 (skipped). That server is used even when
# DISPLAY is set: switching modes on the user's display is not the tests' business.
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

# Every server of the tree: the shared Xvfb and any other root (x11-*) beside it.
stop() {
  local root server
  for root in "$1"/x11 "$1"/x11-*; do
    for server in xvfb xorg; do
      [ -f "$root/$server.pid" ] || continue
      kill "$(cat "$root/$server.pid")" 2>/dev/null
      rm -f "$root/$server.pid" "$root/$server.display"
    done
  done
  exit 0
}

# start_on_free_display FIRST LAST NAME OUTPUT SERVER [ARGS...]: starts SERVER on the first
# free display number from FIRST to LAST, records it in $ROOT/NAME.pid and NAME.display
# and exports DISPLAY. Runs started side by side, in this tree or another, may pick the
# same free number: only the server's own lock decides, so a server that finds its
# display taken ends and the next number is tried. A server writes its number to
# -displayfd once it accepts connections.
start_on_free_display() {
  local first=$1 last=$2 name=$3 output=$4 n i pid ready="$ROOT/$3.ready"
  shift 4
  rm -f "$ROOT/$name.pid" "$ROOT/$name.display"
  for n in $(seq "$first" "$last"); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    rm -f "$ready"
    setsid "$1" ":$n" -displayfd 3 "${@:2}" 3>"$ready" 9>&- </dev/null >"$output" 2>&1 &
    pid=$!
    for i in $(seq 1 200); do
      [ -s "$ready" ] && break
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.05
    done
    if [ -s "$ready" ]; then
      echo "$pid" >"$ROOT/$name.pid"
      echo ":$n" >"$ROOT/$name.display"
      export DISPLAY=":$n"
      return 0
    fi
    kill "$pid" 2>/dev/null
    # Another reason than a taken display: no other number would do better.
    grep -q "already active" "$output" || return 1
  done
  return 1
}

start_xorg() {
  if [ -f "$ROOT/xorg.pid" ] && kill -0 "$(cat "$ROOT/xorg.pid")" 2>/dev/null; then
    DISPLAY=$(cat "$ROOT/xorg.display"); export DISPLAY; return
  fi
  local xorg
  xorg=$(command -v Xorg || echo /usr/lib/xorg/Xorg)
  [ -x /usr/lib/xorg/Xorg ] && xorg=/usr/lib/xorg/Xorg  # the server itself, not the console wrapper
  [ -x "$xorg" ] || { echo "x11-run: no Xorg (apt-get install xserver-xorg-core xserver-xorg-video-dummy)" >&2; exit 77; }
  local here
  here=$(cd "$(dirname "$0")" && pwd)
  mkdir -p "$ROOT/xorg.conf.d"
  if ! start_on_free_display 400 499 xorg "$ROOT/xorg.out" "$xorg" -config "$here/xorg-dummy.conf" \
    -configdir "$ROOT/xorg.conf.d" -noreset -nolisten tcp -novtswitch -sharevts -logfile "$ROOT/xorg.log"; then
    echo "x11-run: Xorg with the dummy driver did not start (see $ROOT/xorg.out)" >&2
    tail -n 5 "$ROOT/xorg.out" >&2
    exit 77
  fi
}

start_xvfb() {
  if [ -f "$ROOT/xvfb.pid" ] && kill -0 "$(cat "$ROOT/xvfb.pid")" 2>/dev/null; then
    DISPLAY=$(cat "$ROOT/xvfb.display"); export DISPLAY; return
  fi
  command -v Xvfb >/dev/null || die "no DISPLAY and no Xvfb (apt-get install xvfb)"
  start_on_free_display 300 399 xvfb "$ROOT/xvfb.log" Xvfb -screen 0 1280x1024x24 -nolisten tcp ||
    die "no Xvfb could be started (see $ROOT/xvfb.log)"
}

[ $# -ge 1 ] || die "usage: x11-run.sh PROGRAM [ARGS...] | --stop BUILD_DIR"
[ "$1" = --stop ] && { shift; stop "${1:?build dir}"; }

[ "${LD_X11_SERVER:-}" = xorg-dummy ] && unset DISPLAY
if [ -z "${DISPLAY:-}" ]; then
  if [ -n "${LD_X11_ROOT:-}" ]; then
    ROOT=$LD_X11_ROOT
  else
    b=$(build_dir_of "$1") || die "no build tree above $1 (set LD_X11_ROOT)"
    ROOT="$b/x11"
    [ "${LD_X11_SERVER:-}" = xorg-dummy ] && ROOT="$b/x11-dummy"
  fi
  mkdir -p "$ROOT"
  exec 9>"$ROOT/.lock"
  flock 9
  if [ "${LD_X11_SERVER:-}" = xorg-dummy ]; then start_xorg; else start_xvfb; fi
  flock -u 9
  exec 9>&-
fi
# Software rendering whatever the machine has.
export LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=${GALLIUM_DRIVER:-llvmpipe}
exec "$@"
