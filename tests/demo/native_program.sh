#!/usr/bin/env bash
# native_program.sh BUILD_DIR WORK_DIR: installs the native program into WORK_DIR/dist and
# runs it on the build's private X server (or $DISPLAY) with a home of its own, then
# drives it through real X input (xdotool) as a user would: the picture must be a lit
# room, F9 must save "ScreenShot00.tga" in ~/Pictures, a mouse drag must turn the camera
# (seen in a demo recorded from the console), console commands must reach the settings
# file, and Escape must close the console and then the program, which saves its bindings.
set -u
build=$1
work=$2
root="$(cd "$(dirname "$0")/../.." && pwd)"
rm -rf "$work"
mkdir -p "$work/home/Pictures" "$work/config" "$work/cwd"
log="$work/program.out"
fail() { echo "native_program: $*"; echo "--- program output:"; cat "$log"; exit 1; }

cmake --install "$build" --prefix "$work/dist" --component runtime >/dev/null || fail "install failed"
[ -x "$work/dist/Demo/LightingDemo" ] || fail "no $work/dist/Demo/LightingDemo"
export HOME="$work/home" XDG_CONFIG_HOME="$work/config"
unset XDG_PICTURES_DIR
# Started from elsewhere: the program's folder as the working directory is its own business.
cd "$work/cwd"
"$root/tools/x11-run.sh" "$work/dist/Demo/LightingDemo" >"$log" 2>&1 &
pid=$!
if [ -z "${DISPLAY:-}" ]; then
  for i in $(seq 1 200); do
    [ -f "$build/x11/xvfb.display" ] && break
    sleep 0.05
  done
  DISPLAY=$(cat "$build/x11/xvfb.display" 2>/dev/null) || fail "no X server"
  export DISPLAY
fi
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

shot="$work/room.png"
import -window "$window" "$shot" || fail "import could not take the picture"
measure() { convert "$shot" -crop 760x520+20+60 +repage "$@" info: 2>/dev/null; }
read -r mean deviation < <(measure -colorspace gray -format '%[fx:mean] %[fx:standard_deviation]\n')
# -fx for the red channel only: the expression still reads all three, once a pixel instead
# of three times.
blue=$(measure -channel R -fx '(b > 0.2 && b > 1.5 * r && b > 1.3 * g) ? 1 : 0' -separate -format '%[fx:mean]')
orange=$(measure -channel R -fx '(r > 0.3 && g > 0.35 * r && g < 0.9 * r && b < 0.6 * g) ? 1 : 0' -separate -format '%[fx:mean]')
echo "native_program: $shot: mean $mean, deviation $deviation, blue $blue, orange $orange"
above() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }
above "$mean" 0.05 || fail "the frame is black"
above "$deviation" 0.04 || fail "the frame is one colour"
above "$blue" 0.005 || fail "no blue light in the frame"
above "$orange" 0.05 || fail "no orange light in the frame"

# Keys go to the focused window: the program took the focus itself.
xdotool key F9
for i in $(seq 1 100); do
  [ -s "$HOME/Pictures/ScreenShot00.tga" ] && break
  sleep 0.05
done
[ -s "$HOME/Pictures/ScreenShot00.tga" ] || fail "F9 saved no ScreenShot00.tga in ~/Pictures"
size=$(identify -format '%wx%h' "$HOME/Pictures/ScreenShot00.tga" 2>/dev/null)
[ "$size" = 800x600 ] || fail "the screenshot is $size, not the 800x600 client area"

# Mouse-look: a click captures the pointer, motion turns the camera, Escape lets go.
xdotool mousemove --window "$window" 400 300 click 1
sleep 0.3
xdotool mousemove_relative -- 60 0
sleep 0.3
xdotool key Escape
sleep 0.2
kill -0 "$pid" 2>/dev/null || fail "the first Escape closed the program instead of releasing the mouse"

xdotool key Tab
sleep 0.2
xdotool type --delay 20 "demorec $work/turn.dem"
xdotool key Return
sleep 0.5
xdotool type --delay 20 'setpos 1,2,3'
xdotool key Return
sleep 0.5
xdotool type --delay 20 'demostop'
xdotool key Return
xdotool type --delay 20 'set Probe "typed"'
xdotool key Return
xdotool type --delay 20 'set Number 42'
xdotool key Return
xdotool key Escape
sleep 0.3
kill -0 "$pid" 2>/dev/null || fail "Escape in the console closed the program"
xdotool key Escape
for i in $(seq 1 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.05
done
kill -0 "$pid" 2>/dev/null && { kill "$pid"; fail "Escape did not close the program"; }
wait "$pid"
code=$?
[ "$code" -eq 0 ] || fail "the program ended with $code"

# The recording: 20-byte records of position and the x and y angles.
python3 - "$work/turn.dem" <<'PY' || fail "the recorded demo shows no turn or no setpos"
import struct, sys
data = open(sys.argv[1], 'rb').read()
records = [struct.unpack('<5f', data[i:i + 20]) for i in range(0, len(data) - 19, 20)]
assert records, "no records"
assert any(abs(r[4]) > 0.01 for r in records), "angle y stayed 0: %r" % (records[:2],)
assert any(r[:3] == (1.0, 2.0, 3.0) for r in records), "no record at (1, 2, 3)"
PY
settings="$XDG_CONFIG_HOME/Kelva/settings"
for line in 'Probe = "typed"' 'Number = 42' 'LeftKey = 37' 'ConsoleKey = 9' 'FullScreen = 0' 'MouseSpeed = 5'; do
  grep -qxF "$line" "$settings" || { cat "$settings"; fail "the settings file lacks: $line"; }
done
echo "native_program: passed"
