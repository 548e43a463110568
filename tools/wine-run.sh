#!/usr/bin/env bash
# Runs a Windows executable under Wine for the build and the tests:
#   tools/wine-run.sh PROGRAM.exe [ARGS...]
# It keeps a private Wine prefix inside the build tree (booted once), starts an Xvfb
# server when no DISPLAY is set, keeps Wine's helper processes detached from the caller
# (ctest and ninja would otherwise wait on their inherited pipes forever), and passes the
# program's exit code through.
#
#   tools/wine-run.sh --stop [BUILD_DIR]   ends the Wine server and the Xvfb it started.
#   tools/wine-run.sh --boot                boots the prefix of LD_WINE_ROOT, if not yet.
#
# LD_WINE_ROOT overrides where the prefix lives (default: BUILD_DIR/wine of the build tree
# that holds the program). LD_WINE_DESKTOP=WIDTHxHEIGHT runs the program inside a Wine
# virtual desktop of that size instead, in a second prefix of its own: there the display
# offers many modes and ChangeDisplaySettings really switches them. LD_WINE_TEMPLATE=ROOT
# makes a new prefix as a copy of ROOT's booted one (a twentieth of a second and 10 MB, its
# system files shared with ROOT's, instead of a boot's ten seconds and 700 MB).
set -u

WINE=${LD_WINE:-/usr/lib/wine/wine64}
WINESERVER=${LD_WINESERVER:-/usr/lib/wine/wineserver}
[ -x "$WINE" ] || WINE=$(command -v wine64 || command -v wine)
[ -x "$WINESERVER" ] || WINESERVER=$(command -v wineserver)

die() { echo "wine-run: $*" >&2; exit 125; }

# The build tree holding a path: the nearest folder upwards with a CMakeCache.txt.
build_dir_of() {
  local d
  d=$(cd "$(dirname "$1")" 2>/dev/null && pwd) || return 1
  while [ "$d" != / ]; do
    [ -f "$d/CMakeCache.txt" ] && { echo "$d"; return 0; }
    d=$(dirname "$d")
  done
  return 1
}

wine_root() {
  if [ -n "${LD_WINE_ROOT:-}" ]; then echo "$LD_WINE_ROOT"; return; fi
  local b
  b=$(build_dir_of "$1") || die "no build tree above $1 (set LD_WINE_ROOT)"
  echo "$b/wine"
}

setup_env() {
  mkdir -p "$1/home"
  # Wine refuses a relative WINEPREFIX (wineserver -k then stops nothing).
  ROOT=$(cd "$1" && pwd)
  BASE_PREFIX="$ROOT/prefix"
  DESKTOP_PREFIX="$ROOT/prefix-desktop"
  if [ -n "${LD_WINE_DESKTOP:-}" ]; then
    export WINEPREFIX="$DESKTOP_PREFIX"
  else
    export WINEPREFIX="$BASE_PREFIX"
  fi
  # The desktop folder of the prefix links to $HOME: keep screenshots inside the tree.
  export HOME="$ROOT/home"
  export WINEDEBUG=${LD_WINEDEBUG:--all}
  # No Mono/Gecko install prompts; a crashing program exits instead of waiting in the
  # debugger dialog.
  export WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"
  export WINEARCH=win64
}

stop() {
  local root
  if [ -n "${1:-}" ]; then root="$1/wine"; else root=${LD_WINE_ROOT:-}; fi
  [ -n "$root" ] && [ -d "$root" ] || exit 0
  setup_env "$root"
  # -k only signals; -w waits until the server is gone, so a run right after this one
  # does not meet a server that is still shutting down.
  local prefix
  for prefix in "$BASE_PREFIX" "$DESKTOP_PREFIX"; do
    [ -d "$prefix" ] || continue
    WINEPREFIX="$prefix" "$WINESERVER" -k >/dev/null 2>&1
    WINEPREFIX="$prefix" "$WINESERVER" -w >/dev/null 2>&1
  done
  if [ -f "$ROOT/xvfb.pid" ]; then
    kill "$(cat "$ROOT/xvfb.pid")" 2>/dev/null
    rm -f "$ROOT/xvfb.pid" "$ROOT/xvfb.display"
  fi
  exit 0
}

start_xvfb() {
  if [ -f "$ROOT/xvfb.pid" ] && kill -0 "$(cat "$ROOT/xvfb.pid")" 2>/dev/null; then
    DISPLAY=$(cat "$ROOT/xvfb.display"); export DISPLAY; return
  fi
  command -v Xvfb >/dev/null || die "no DISPLAY and no Xvfb (apt-get install xvfb)"
  # Runs started side by side may pick the same free number: only the server's own lock
  # decides, so a server that finds its display taken ends and the next number is tried.
  # It writes its number to -displayfd once it accepts connections.
  local n i pid ready="$ROOT/xvfb.ready"
  rm -f "$ROOT/xvfb.display"
  for n in $(seq 90 199); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    rm -f "$ready"
    setsid Xvfb ":$n" -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$ready" 9>&- </dev/null \
      >"$ROOT/xvfb.log" 2>&1 &
    pid=$!
    for i in $(seq 1 200); do
      [ -s "$ready" ] && break
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.05
    done
    if [ -s "$ready" ]; then
      echo "$pid" >"$ROOT/xvfb.pid"
      echo ":$n" >"$ROOT/xvfb.display.new"
      mv "$ROOT/xvfb.display.new" "$ROOT/xvfb.display"
      export DISPLAY=":$n"
      return
    fi
    kill "$pid" 2>/dev/null
  done
  die "no Xvfb could be started (see $ROOT/xvfb.log)"
}

# A prefix's ready mark names the Wine that made it. Copies share the template's system
# files (copy_prefix), which Wine would bring up to date in place for a new Wine: so a
# prefix made by another Wine is made again, booted or copied, before any program runs in
# it (its old files stay with the copies that still hold them, until those are made again).
WINE_BUILD=$("$WINE" --version 2>/dev/null)
is_ready() { [ -f "$1" ] && [ "$(cat "$1")" = "$WINE_BUILD" ]; }
mark_ready() { echo "$WINE_BUILD" >"$1"; }
# Ends the server of a prefix that is about to be made again.
end_server() {
  [ -d "$1" ] || return 0
  WINEPREFIX="$1" "$WINESERVER" -k >/dev/null 2>&1
  WINEPREFIX="$1" "$WINESERVER" -w >/dev/null 2>&1
  return 0
}

boot_prefix() {
  if [ -n "${LD_WINE_DESKTOP:-}" ]; then
    boot_desktop_prefix
    return
  fi
  is_ready "$WINEPREFIX/.ld-ready" && return
  end_server "$WINEPREFIX"
  if [ -n "${LD_WINE_TEMPLATE:-}" ] && [ "$(cd "$LD_WINE_TEMPLATE" 2>/dev/null && pwd)" != "$ROOT" ]; then
    copy_template_prefix
    return
  fi
  rm -rf "$WINEPREFIX"
  "$WINE" wineboot -i 9>&- </dev/null >"$ROOT/boot.log" 2>&1 || die "wineboot failed (see $ROOT/boot.log)"
  # Unmanaged windows: closing a window takes 0.8 s instead of 2 s without a window
  # manager, and new windows get the keyboard focus.
  "$WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f \
    9>&- </dev/null >>"$ROOT/boot.log" 2>&1 || die "could not configure the prefix"
  "$WINESERVER" -w 9>&-
  mark_ready "$WINEPREFIX/.ld-ready"
}

# copy_prefix FROM TO: a booted prefix for another root. The system folder, nearly all of a
# prefix's 700 MB, is only ever written by a boot: its files are shared as hard links
# (folders are the copy's own, so a file made or removed there stays in the copy). The
# registry and the users' folders are copied.
copy_prefix() {
  rm -rf "$2"
  mkdir -p "$2/drive_c" || return 1
  local entry
  for entry in "$1"/* "$1"/.[!.]* "$1"/drive_c/* "$1"/drive_c/.[!.]*; do
    [ -e "$entry" ] || [ -L "$entry" ] || continue
    case ${entry#"$1"/} in
    drive_c) ;;
    drive_c/windows) cp -al "$entry" "$2/drive_c/" || return 1 ;;
    drive_c/*) cp -a "$entry" "$2/drive_c/" || return 1 ;;
    *) cp -a "$entry" "$2/" || return 1 ;;
    esac
  done
}

copy_template_prefix() {
  # The template is booted first if need be, under its own root's lock.
  LD_WINE_ROOT="$LD_WINE_TEMPLATE" LD_WINE_TEMPLATE= LD_WINE_DESKTOP= "$0" --boot 9>&- ||
    die "could not boot the template prefix in $LD_WINE_TEMPLATE"
  local template from to link
  template=$(cd "$LD_WINE_TEMPLATE" && pwd)
  copy_prefix "$template/prefix" "$WINEPREFIX" || die "could not copy $template/prefix"
  rm -f "$WINEPREFIX"/.ld-ready*
  # The user folders (the desktop among them) link to the template's HOME: point them at
  # this root's own.
  from="$template/home"
  for link in "$WINEPREFIX"/drive_c/users/*/*; do
    [ -L "$link" ] && [ "$(readlink "$link")" = "$from" ] && ln -sfn "$HOME" "$link"
  done
  mark_ready "$WINEPREFIX/.ld-ready"
}

# A copy of the booted base prefix whose programs open in one virtual desktop.
boot_desktop_prefix() {
  local size=$LD_WINE_DESKTOP
  is_ready "$WINEPREFIX/.ld-ready-$size" && return
  end_server "$WINEPREFIX"
  (WINEPREFIX="$BASE_PREFIX" LD_WINE_DESKTOP= boot_prefix)
  copy_prefix "$BASE_PREFIX" "$WINEPREFIX" || die "could not copy $BASE_PREFIX"
  rm -f "$WINEPREFIX"/.ld-ready*
  "$WINE" reg add 'HKCU\Software\Wine\Explorer' /v Desktop /t REG_SZ /d Default /f \
    9>&- </dev/null >>"$ROOT/boot.log" 2>&1 || die "could not configure the desktop prefix"
  "$WINE" reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /t REG_SZ /d "$size" /f \
    9>&- </dev/null >>"$ROOT/boot.log" 2>&1 || die "could not configure the desktop prefix"
  "$WINESERVER" -w 9>&-
  mark_ready "$WINEPREFIX/.ld-ready-$size"
}

# A persistent server with no inherited descriptors, and the prefix's services started
# once from outside the caller, so that no Wine helper holds the caller's pipes.
start_server() {
  if setsid "$WINESERVER" -p 9>&- </dev/null >/dev/null 2>&1; then
    setsid "$WINE" cmd /c exit 9>&- </dev/null >/dev/null 2>&1
  fi
}

[ $# -ge 1 ] || die "usage: wine-run.sh PROGRAM.exe [ARGS...] | --stop [BUILD_DIR]"
[ "$1" = --stop ] && { shift; stop "$@"; }
[ -x "$WINE" ] || die "wine64 not found (apt-get install wine64)"

if [ "$1" = --boot ]; then
  [ -n "${LD_WINE_ROOT:-}" ] || die "--boot needs LD_WINE_ROOT"
  setup_env "$LD_WINE_ROOT"
else
  setup_env "$(wine_root "$1")"
fi
mkdir -p "$ROOT"
exec 9>"$ROOT/.lock"
flock 9
[ -n "${DISPLAY:-}" ] || start_xvfb
boot_prefix
[ "$1" = --boot ] && exit 0
start_server
flock -u 9
exec 9>&-

"$WINE" "$@"
