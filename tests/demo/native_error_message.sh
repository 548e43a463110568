#!/usr/bin/env bash
# native_error_message.sh BUILD_DIR WORK_DIR: the native program with a data file missing
# from its installed folders. Where Windows shows an "Error" box, the program writes the
# message to standard error ("Error: " and the text) and ends, as the box's OK ends it;
# the lines of its command line never run.
set -u
build=$1
work=$2
root="$(cd "$(dirname "$0")/../.." && pwd)"
rm -rf "$work"
mkdir -p "$work/home" "$work/config"
fail() { echo "native_error_message: $*"; echo "--- standard error:"; cat "$work/err"; exit 1; }
cmake --install "$build" --prefix "$work/dist" --component runtime >/dev/null || fail "install failed"
export HOME="$work/home" XDG_CONFIG_HOME="$work/config"
cd "$work"

# CASE_FILE EXPECTED_LINE: runs without CASE_FILE (moved away, then back).
without() {
  mv "$work/dist/$1" "$work/away" || fail "no $1 in the installed program"
  timeout 60 "$root/tools/x11-run.sh" "$work/dist/Demo/LightingDemo" +pos +quit >"$work/out" 2>"$work/err"
  local status=$?
  mv "$work/away" "$work/dist/$1"
  [ "$status" -eq 0 ] || fail "exit code $status without $1"
  grep -qxF "$2" "$work/err" || fail "without $1 standard error lacks: $2"
  [ ! -s "$work/out" ] || fail "without $1 command-line lines ran: $(cat "$work/out")"
}
without Models/DmTutorial/BrownFloor.dds \
  'Error: Could not read the texture file "../Models/DmTutorial/BrownFloor.dds": cannot open file: No such file or directory.'
without Demo/Lighting.fsh 'Error: Could not read the program file "Lighting.fsh".'
echo "native_error_message: passed"
