#!/usr/bin/env bash
# native_fullscreen.sh BUILD_DIR WORK_DIR: the installed native program started fullscreen
# on an Xorg server with the dummy driver, whose RandR really switches modes: the stored
# 800 x 600 mode must be switched to and show the lit room, Alt+Enter must give the desktop
# its mode back with the program in a window and then switch again, and Escape must end
# the program with the desktop's mode restored. Exit code 77 (skipped) where no such
# server can start.
set -u
build=$1
work=$2
root="$(cd "$(dirname "$0")/../.." && pwd)"
rm -rf "$work"
mkdir -p "$work/home/Pictures" "$work/config/Kelva"
log="$work/program.out"
touch "$log"
fail() { echo "native_fullscreen: $*"; echo "--- program output:"; cat "$log"; exit 1; }

cmake --install "$build" --prefix "$work/dist" --component runtime >/dev/null || fail "install failed"
export LD_X11_SERVER=xorg-dummy LD_X11_ROOT="$build/x11-dummy"
"$root/tools/x11-run.sh" true
code=$?
[ "$code" -eq 77 ] && { echo "native_fullscreen: skipped, no Xorg dummy server"; exit 77; }
[ "$code" -eq 0 ] || fail "the X server did not start"
DISPLAY=$(cat "$LD_X11_ROOT/xorg.display") || fail "no X server"
export DISPLAY
screen() { xwininfo -root | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'; }
desktop=$(screen)
[ "$desktop" = 1280x1024 ] || fail "the desktop is $desktop, not 1280x1024 (a run before left a mode behind?)"

export HOME="$work/home" XDG_CONFIG_HOME="$work/config"
printf 'FullScreen = 1\nWidth = 800\nHeight = 600\nRefreshRate = 85\n' >"$XDG_CONFIG_HOME/Kelva/settings"
"$root/tools/x11-run.sh" "$work/dist/Demo/LightingDemo" >"$log" 2>&1 &
pid=$!
# Waits until the screen has the size $1 and a shown window of the program exists.
wait_for() {
  local i
  for i in $(seq 1 150); do
    [ "$(screen)" = "$1" ] && xdotool search --onlyvisible --name '^Render$' >/dev/null 2>&1 && return 0
    kill -0 "$pid" 2>/dev/null || fail "the program ended while the screen was $(screen), waiting for $1"
    sleep 0.1
  done
  fail "the screen stayed $(screen), not $1"
}
wait_for 800x600
sleep 1.5
window=$(xdotool search --onlyvisible --name '^Render$' | head -n 1)
geometry=$(xwininfo -id "$window" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 } /Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h "+" x "+" y }')
[ "$geometry" = 800x600+0+0 ] || fail "the fullscreen window is $geometry, not 800x600+0+0"
shot="$work/fullscreen.png"
import -window root "$shot" || fail "import could not take the picture"
read -r mean deviation < <(convert "$shot" -colorspace gray -format '%[fx:mean] %[fx:standard_deviation]\n' info:)
echo "native_fullscreen: $shot: mean $mean, deviation $deviation"
awk -v m="$mean" -v d="$deviation" 'BEGIN { exit !(m > 0.05 && d > 0.04) }' || fail "the fullscreen picture is black or one colour"

xdotool key alt+Return
wait_for "$desktop"
window=$(xdotool search --onlyvisible --name '^Render$' | head -n 1)
size=$(xwininfo -id "$window" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }')
[ "$size" = 800x600 ] || fail "the window after Alt+Enter is $size, not 800x600"
sleep 0.5
xdotool key alt+Return
wait_for 800x600
sleep 0.5
xdotool key Escape
for i in $(seq 1 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.05
done
kill -0 "$pid" 2>/dev/null && { kill "$pid"; fail "Escape did not end the fullscreen program"; }
wait "$pid"
code=$?
[ "$code" -eq 0 ] || fail "the program ended with $code"
[ "$(screen)" = "$desktop" ] || fail "the desktop was left at $(screen)"
grep -qxF 'FullScreen = 1' "$XDG_CONFIG_HOME/Kelva/settings" || fail "the settings file lacks FullScreen = 1"
echo "native_fullscreen: passed"
