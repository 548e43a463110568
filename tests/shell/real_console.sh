#!/usr/bin/env bash
# real_console.sh PROBE.exe WINE_ROOT: real X input (xdotool) for the menu bar and the
# console of the input probe's window, on an X server and a prefix of its own:
#   a click on "Preferences", then Down three times and Enter -> "VSync" is stored as 1,
#   the console key (Tab) opens the console, a typed "set Typed 42" and Enter store 42,
#   a typed "quit" and Enter end the program;
# the keys typed into the console never reach the application (one key press: the Tab).
source "$(dirname "$0")/real_x_probe.sh"
# A copy of the tests' booted prefix.
export LD_WINE_TEMPLATE=$2
start_probe real_console "$1" "$2-console" "preferences "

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
end_probe quit

tr -d "\r" <"$out" | grep -q "windows=W .*escapes=0 keydowns=1$" || fail "unexpected result"
echo "real_console: passed"
