#!/usr/bin/env bash
# real_input.sh PROBE.exe WINE_ROOT: starts the input probe under Wine on an X server and
# a prefix of its own (other tests' windows would take the focus), sends it real X input
# with xdotool and checks what reached the application and what the close stored:
#   Alt+Enter in the window -> a fullscreen window (mouse captured at its centre),
#   the mouse 20 pixels up  -> the camera turns by -20 x 5 x 0.0005 about x,
#   Escape in fullscreen    -> the program ends and "FullScreen" is 1.
set -u
probe=$1
export LD_WINE_ROOT="$2-input"
run="$(cd "$(dirname "$0")/../.." && pwd)/tools/wine-run.sh"
unset DISPLAY
mkdir -p "$LD_WINE_ROOT"
out="$LD_WINE_ROOT/probe.out"

fail() { echo "real_input: $*"; echo "--- probe output:"; cat "$out"; exit 1; }
wait_for() {
  local i
  for i in $(seq 1 400); do
    grep -q "$1" "$out" 2>/dev/null && return 0
    sleep 0.05
  done
  fail "no '$1' from the probe"
}
trap '"$run" --stop' EXIT

"$run" reg delete 'HKLM\Software\Kelva' /f >/dev/null 2>&1
: >"$out"
"$run" "$probe" >"$out" 2>&1 &
pid=$!
wait_for "window W"
export DISPLAY
DISPLAY=$(cat "$LD_WINE_ROOT/xvfb.display")

window=$(xdotool search --sync --name '^Render$' | head -n 1)
xdotool windowfocus --sync "$window" 2>/dev/null
xdotool key alt+Return
wait_for "window F"
sleep 0.5
xdotool mousemove_relative -- 0 -20
sleep 0.5
xdotool key Escape
for i in $(seq 1 200); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
kill -0 "$pid" 2>/dev/null && fail "the probe did not end after Escape"
wait "$pid" || fail "the probe ended with exit code $?"

grep -q "windows=WF angles=-0.0500,0.0000 escapes=1" "$out" || fail "unexpected result"
"$run" reg query 'HKLM\Software\Kelva' /v FullScreen 2>/dev/null | tr -d '\r' | grep -q 'REG_DWORD.*0x1$' \
  || fail "FullScreen is not 1 after closing the fullscreen window"
echo "real_input: passed"
