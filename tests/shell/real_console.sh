#!/usr/bin/env bash
# real_console.sh PROBE.exe WINE_ROOT: real X input (xdotool) for the menu bar and the
# console of the input probe's window, on an X server and a prefix of its own:
#   a click on "Preferences", then Down three times and Enter -> "VSync" is stored as 1,
#   the console key (Tab) opens the console, a typed "set Typed 42" and Enter store 42,
#   a typed "quit" and Enter end the program;
# the keys typed into the console never reach the application (one key press: the Tab).
set -u
probe=$1
export LD_WINE_ROOT="$2-console"
run="$(cd "$(dirname "$0")/../.." && pwd)/tools/wine-run.sh"
unset DISPLAY
mkdir -p "$LD_WINE_ROOT"
out="$LD_WINE_ROOT/probe.out"

fail() { echo "real_console: $*"; echo "--- probe output:"; cat "$out"; exit 1; }
wait_for() {
  local i
  for i in $(seq 1 400); do
    grep -q "$1" "$out" 2>/dev/null && return 0
    sleep 0.05
  done
  fail "no '$1' from the probe"
}
stored() {
  "$run" reg query 'HKLM\Software\Kelva' /v "$1" 2>/dev/null | tr -d '\r' | grep -q "REG_DWORD.*$2\$"
}
trap '"$run" --stop' EXIT

"$run" reg delete 'HKLM\Software\Kelva' /f >/dev/null 2>&1
: >"$out"
"$run" "$probe" >"$out" 2>&1 &
pid=$!
wait_for "preferences "
export DISPLAY
DISPLAY=$(cat "$LD_WINE_ROOT/xvfb.display")

window=$(xdotool search --sync --name '^Render$' | head -n 1)
xdotool windowfocus --sync "$window" 2>/dev/null
read -r x y < <(grep '^preferences ' "$out" | head -n 1 | cut -d' ' -f2,3)
xdotool mousemove "$x" "$y" click 1
sleep 0.5
xdotool key Down Down Down Return
for i in $(seq 1 100); do stored VSync 0x1 && break; sleep 0.05; done
stored VSync 0x1 || fail "VSync was not stored by the menu item"

xdotool windowfocus --sync "$window" 2>/dev/null
xdotool key Tab
sleep 0.3
xdotool type --delay 30 'set Typed 42'
xdotool key Return
for i in $(seq 1 100); do stored Typed 0x2a && break; sleep 0.05; done
stored Typed 0x2a || fail "the typed set command stored nothing"
xdotool type --delay 30 'quit'
xdotool key Return
for i in $(seq 1 200); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
kill -0 "$pid" 2>/dev/null && fail "the probe did not end after quit"
wait "$pid" || fail "the probe ended with exit code $?"

tr -d "\r" <"$out" | grep -q "windows=W .*escapes=0 keydowns=1$" || fail "unexpected result"
echo "real_console: passed"
