#!/usr/bin/env bash
# menu_commands.sh wine DIST_DIR WINE_ROOT | native BUILD_DIR WORK_DIR: the menu's commands
# and "bind" as console lines on the installed program's command line, in three runs:
# bindings and preferences set (and bad names answered), then read back by the next start,
# then the window rebuilt twice with the lines after each rebuild run in the new window.
# Checks the replies on standard output and the stored values: the registry under Wine,
# the settings file of a home of its own for the native program. The same lines and
# replies on both platforms.
# wine: with LD_INSTALL_FROM=BUILD_DIR the runtime component is first installed into
# DIST_DIR. native: the runtime component of BUILD_DIR is installed into WORK_DIR/dist.
set -u
platform=$1
root="$(cd "$(dirname "$0")/../.." && pwd)"
fail() { echo "menu_commands: $*"; echo "--- program output:"; cat "$out"; exit 1; }

if [ "$platform" = wine ]; then
  dist=$2
  export LD_WINE_ROOT="$3-menu"
  # A copy of the tests' booted prefix.
  export LD_WINE_TEMPLATE=$3
  run="$root/tools/wine-run.sh"
  unset DISPLAY
  mkdir -p "$LD_WINE_ROOT"
  out="$LD_WINE_ROOT/program.out"
  trap '"$run" --stop' EXIT
  if [ -n "${LD_INSTALL_FROM:-}" ]; then
    cmake --install "$LD_INSTALL_FROM" --prefix "$dist" --component runtime >/dev/null || fail "install failed"
  fi
  program_file="$dist/Demo/LightingDemo.exe"
  "$run" reg delete 'HKLM\Software\Kelva' /f >/dev/null 2>&1
  cd "$LD_WINE_ROOT"
  stored() { # NAME: the stored number in decimal, or "none"
    local hex
    hex=$("$run" reg query 'HKLM\Software\Kelva' /v "$1" 2>/dev/null | tr -d '\r' | awk -v n="$1" '$1 == n { print $3 }')
    [ -n "$hex" ] && echo $((hex)) || echo none
  }
else
  work=$3
  rm -rf "$work"
  mkdir -p "$work/home" "$work/config"
  out="$work/program.out"
  cmake --install "$2" --prefix "$work/dist" --component runtime >/dev/null || fail "install failed"
  run="$root/tools/x11-run.sh"
  program_file="$work/dist/Demo/LightingDemo"
  export HOME="$work/home" XDG_CONFIG_HOME="$work/config"
  cd "$work"
  stored() {
    local v
    v=$(awk -v n="$1" '$1 == n && $2 == "=" { print $3 }' "$XDG_CONFIG_HOME/Kelva/settings" 2>/dev/null)
    [ -n "$v" ] && echo "$v" || echo none
  }
fi
[ -f "$program_file" ] || fail "no $program_file"

# The program with these lines; its output without carriage returns in $out.lf.
program() {
  timeout 120 "$run" "$program_file" "$@" >"$out" 2>&1
  local status=$?
  [ "$status" -eq 0 ] || fail "exit code $status for $*"
  tr -d '\r' <"$out" >"$out.lf"
}
expect_stored() { # NAME VALUE
  [ "$(stored "$1")" = "$2" ] || fail "$1 is stored as $(stored "$1"), not $2"
}

program +bind +bind forwards W +bind demomode G +bind jump X +bind left F13 +vsync off +invertmouse on \
  +mousespeed 7 +fsaa 5 +about +resolution +quit
actions="left, right, forwards, backwards, up, down, reset, screenshot, showfps, console, demomode"
keys="Tab, Shift, Ctrl, Enter, Backspace, Space, Home, End, Insert, Delete, Left, Right, Up, Down, 0-9, A-Z, \
Numpad 0-Numpad 9, +, -, *, /, Separator, Decimal, F1-F12, Pause, Caps Lock, Num Lock, Scroll Lock"
expected="> bind
left        Left
right       Right
forwards    Up
backwards   Down
up          Ctrl
down        Shift
reset       Enter
screenshot  F9
showfps     Space
console     Tab
demomode    F
> bind forwards W
forwards bound to W
> bind demomode G
demomode bound to G (not stored: back to its default at the next start)
> bind jump X
Unknown action \"jump\". Actions: $actions
> bind left F13
Unknown key \"F13\". Keys: $keys
> vsync off
VSync off
> invertmouse on
Invert mouse on
> mousespeed 7
Mouse speed 7
> fsaa 5
Usage: fsaa 0|2|4|6 (0 is disabled)
> about
This application was written by Kelva.

E-mail: kelva@kelva.example
Messenger: 555 0142 17
Web: http://www.kelva.example/
> resolution
"
head -c ${#expected} "$out.lf" | cmp -s - <(printf '%s' "$expected") || fail "the first run's replies differ"
# The display's modes, one a line, then quit.
tail -c +$((${#expected} + 1)) "$out.lf" | grep -vE '^[0-9]+ x [0-9]+( \(chosen\))?$' \
  | diff - <(printf '%s\n' "> quit" "Command OK") >/dev/null || fail "the resolution list or the quit differ"
[ "$(tail -c +$((${#expected} + 1)) "$out.lf" | grep -cE '^[0-9]+ x [0-9]+')" -ge 1 ] || fail "no resolutions listed"
expect_stored ForwardsKey 87
expect_stored InvertMouse 1
expect_stored VSync 0
expect_stored MouseSpeed 7
expect_stored DemoModeKey none
expect_stored FSAALevel none

# The next start reads the bindings; the demo-mode key is back to its default.
program +bind forwards +bind demomode +invertmouse +quit
printf '%s\n' "> bind forwards" "forwards is bound to W" "> bind demomode" "demomode is bound to F" \
  "> invertmouse" "Invert mouse off" "> quit" "Command OK" | diff - "$out.lf" >/dev/null \
  || fail "the second run's replies differ"
expect_stored InvertMouse 0

# Two rebuilds of the window; each following line waits for the new window.
program +fsaa 2 +fsaa +restart +fsaa +quit
printf '%s\n' "> fsaa 2" "Multisample FSAA: 2x, restarting graphics" "> fsaa" "Multisample FSAA: 2x" \
  "> restart" "Restarting graphics" "> fsaa" "Multisample FSAA: 2x" "> quit" "Command OK" | diff - "$out.lf" >/dev/null \
  || fail "the third run's replies differ"
expect_stored FSAALevel 2
expect_stored ForwardsKey 87
echo "menu_commands: passed"
