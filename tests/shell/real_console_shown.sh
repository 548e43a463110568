#!/usr/bin/env bash
# real_console_shown.sh PROBE.exe WINE_ROOT: the console of an OpenGL program shown on
# screen while real X input (xdotool) types into it, on an X server and a prefix of its
# own. The console key (Tab) opens it, then "help" and more commands are typed, each with
# Enter, until the output pane holds far more lines than it shows. Checks that the pane
# (read back from the control) holds the help text and the last replies, that frames still
# go on afterwards, and that the screen shows the console over the bottom of the client
# area: its pixels differ from the picture's clear colour, the picture's above do not.
source "$(dirname "$0")/real_x_probe.sh"
# A copy of the tests' booted prefix.
export LD_WINE_TEMPLATE=$2
start_probe real_console_shown "$1" "$2-console-shown" "^client "

text() { tr -d '\r' <"$out"; }
frames() { text | grep '^frames ' | tail -n 1 | cut -d' ' -f2; }
read -r cx cy cw ch < <(text | grep '^client ' | head -n 1 | cut -d' ' -f2-)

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
text | grep -q "^pane| > help$" || fail "no echo of the typed help in the output pane"
text | grep -q "^pane| Shown  *7$" || fail "the ls reply is not in the output pane"

shot="$LD_WINE_ROOT/console-shown.png"
import -window root "$shot" || fail "import could not take the picture"
# The fraction of a region's pixels that differ from the clear colour (32, 128, 64). -fx for
# the red channel only still reads all three, once a pixel instead of three times.
differing() {
  convert "$shot" -crop "$1" +repage \
    -channel R -fx 'abs(r - 32/255) + abs(g - 128/255) + abs(b - 64/255) > 0.1 ? 1 : 0' -separate \
    -format '%[fx:mean]' info:
}
console=$(differing "${cw}x226+${cx}+$((cy + ch - 226))")
scene=$(differing "${cw}x$((ch - 236))+${cx}+${cy}")
echo "real_console_shown: $shot: console region differs from the scene in $console, the picture above in $scene"
above() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }
above "$console" 0.9 || fail "the console region shows the scene ($console differing)"
above 0.01 "$scene" || fail "the picture above the console is not the scene ($scene differing)"

xdotool type --delay 20 'quit'
xdotool key Return
end_probe quit
echo "real_console_shown: passed ($before frames, then $after a second later)"
