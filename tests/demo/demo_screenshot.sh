#!/usr/bin/env bash
# demo_screenshot.sh DIST_DIR WINE_ROOT OUT.png: starts DIST_DIR/Demo/LightingDemo.exe under
# Wine on an X server and a prefix of its own, waits until its window has shown frames for
# a second, saves a picture of the window to OUT.png, ends the program and checks that the
# picture is a lit room: not black, not one colour, with blue and orange light in it.
# With LD_INSTALL_FROM=BUILD_DIR the runtime component is first installed into DIST_DIR.
set -u
dist=$1
export LD_WINE_ROOT="$2-demo"
# A copy of the tests' booted prefix.
export LD_WINE_TEMPLATE=$2
shot=$3
run="$(cd "$(dirname "$0")/../.." && pwd)/tools/wine-run.sh"
unset DISPLAY
mkdir -p "$LD_WINE_ROOT"
log="$LD_WINE_ROOT/demo.out"

fail() { echo "demo_screenshot: $*"; echo "--- program output:"; cat "$log"; exit 1; }
trap '"$run" --stop' EXIT

if [ -n "${LD_INSTALL_FROM:-}" ]; then
  cmake --install "$LD_INSTALL_FROM" --prefix "$dist" --component runtime >/dev/null || fail "install failed"
fi
[ -f "$dist/Demo/LightingDemo.exe" ] || fail "no $dist/Demo/LightingDemo.exe"
# A windowed start at the default size, whatever an earlier run stored.
"$run" reg delete 'HKLM\Software\Kelva' /f >/dev/null 2>&1
# The program's folder as the working directory is the program's own business: start it
# from elsewhere to show that.
cd "$LD_WINE_ROOT"
"$run" "$dist/Demo/LightingDemo.exe" >"$log" 2>&1 &
pid=$!

for i in $(seq 1 200); do
  [ -f "$LD_WINE_ROOT/xvfb.display" ] && break
  sleep 0.05
done
DISPLAY=$(cat "$LD_WINE_ROOT/xvfb.display" 2>/dev/null) || fail "no X server"
export DISPLAY
window=
for i in $(seq 1 200); do
  window=$(xdotool search --name '^Render$' 2>/dev/null | head -n 1)
  [ -n "$window" ] && break
  kill -0 "$pid" 2>/dev/null || fail "the program ended before its window showed"
  sleep 0.1
done
[ -n "$window" ] || fail "no window"
sleep 1.5
kill -0 "$pid" 2>/dev/null || fail "the program ended on its own"
box=$(xdotool search --name '^(Error|Missing extensions)$' 2>/dev/null | head -n 1)
import -window "$window" "$shot" || fail "import could not take the picture"
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
[ -z "$box" ] || fail "the program shows an error box"

# The client area only: Wine draws the blue title bar and the menu bar into the window.
# Every other pixel and row is plenty for fractions of the picture, and -fx is slow.
measure() { convert "$shot" -crop 780x520+10+60 +repage -sample 50% "$@" info: 2>/dev/null; }
read -r mean deviation < <(measure -colorspace gray -format '%[fx:mean] %[fx:standard_deviation]\n')
# -fx for the red channel only: the expression still reads all three, once a pixel instead
# of three times.
blue=$(measure -channel R -fx '(b > 0.2 && b > 1.5 * r && b > 1.3 * g) ? 1 : 0' -separate -format '%[fx:mean]')
orange=$(measure -channel R -fx '(r > 0.3 && g > 0.35 * r && g < 0.9 * r && b < 0.6 * g) ? 1 : 0' -separate -format '%[fx:mean]')
echo "demo_screenshot: $shot: mean $mean, deviation $deviation, blue $blue, orange $orange"
above() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }
above "$mean" 0.05 || fail "the frame is black"
above "$deviation" 0.04 || fail "the frame is one colour"
above "$blue" 0.005 || fail "no blue light in the frame"
above "$orange" 0.05 || fail "no orange light in the frame"
echo "demo_screenshot: passed"
