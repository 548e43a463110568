#!/usr/bin/env bash
# real_input.sh PROBE.exe WINE_ROOT: starts the input probe under Wine on an X server and
# a prefix of its own (other tests' windows would take the focus), sends it real X input
# with xdotool and checks what reached the application and what the close stored:
#   Alt+Enter in the window -> a fullscreen window (mouse captured at its centre),
#   the mouse 20 pixels up  -> the camera turns by -20 x 5 x 0.0005 about x,
#   Escape in fullscreen    -> the program ends and "FullScreen" is 1.
source "$(dirname "$0")/real_x_probe.sh"
# A copy of the tests' booted prefix.
export LD_WINE_TEMPLATE=$2
start_probe real_input "$1" "$2-input" "window W"

xdotool key alt+Return
wait_for "window F"
sleep 0.5
xdotool mousemove_relative -- 0 -20
sleep 0.5
xdotool key Escape
end_probe Escape

grep -q "windows=WF angles=-0.0500,0.0000 escapes=1" "$out" || fail "unexpected result"
stored FullScreen 0x1 || fail "FullScreen is not 1 after closing the fullscreen window"
echo "real_input: passed"
