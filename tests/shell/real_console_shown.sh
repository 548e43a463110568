#!/usr/bin/env bash
# real_console_shown.sh PROBE.exe WINE_ROOT: the console shown on screen while real X input
# (xdotool) types into it, on an X server and a prefix of its own. The console key (Tab)
# opens it, then "help" and a few more commands are typed, each with Enter, until the
# output pane holds far more lines than it shows. Checks that the pane (read back from the
# control) holds the help text and the last reply, and that frames still go on afterwards.
source "$(dirname "$0")/real_x_probe.sh"
start_probe real_console_shown "$1" "$2-console-shown" "window W"

frames() { tr -d '\r' <"$out" | grep '^frames ' | tail -n 1 | cut -d' ' -f2; }
xdotool key Tab
sleep 0.3
for line in help 'set Shown 7' help ls help; do
  xdotool type --delay 20 "$line"
  xdotool key Return
  sleep 0.2
done
for i in $(seq 1 100); do stored Shown 0x7 && break; sleep 0.05; done
stored Shown 0x7 || fail "the typed set command stored nothing"
wait_for "pane| extensions      - list supported OpenGL extensions"
before=$(frames)
sleep 1
after=$(frames)
[ -n "$before" ] && [ "$after" -gt "$before" ] || fail "frames stopped with the console shown ($before, then $after)"
tr -d '\r' <"$out" | grep -q "^pane| > help$" || fail "no echo of the typed help in the output pane"
tr -d '\r' <"$out" | grep -q "^pane| Shown  *7$" || fail "the ls reply is not in the output pane"
xdotool type --delay 20 'quit'
xdotool key Return
end_probe quit
echo "real_console_shown: passed ($before frames, then $after a second later)"
