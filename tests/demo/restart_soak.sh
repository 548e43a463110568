#!/usr/bin/env bash
# restart_soak.sh DIST_DIR WINE_ROOT DRIVER.exe [RESTARTS ROUNDTRIPS]: the installed program
# in a Wine virtual desktop, restarted again and again from outside by DRIVER (soak_driver):
# "Restart graphics" RESTARTS times (default 50), Alt+Enter there and back ROUNDTRIPS times
# (default 10), every multisample level. The driver bounds the growth of the working set and
# of the live OpenGL objects; this script checks that a recording made before the soak and
# every setting are as they were, and that the program still draws the lit room.
# With LD_INSTALL_FROM=BUILD_DIR the runtime component is first installed into DIST_DIR.
set -u
dist=$1
export LD_WINE_TEMPLATE=$2
export LD_WINE_ROOT="$2-soak"
export LD_WINE_DESKTOP=1280x1024
driver=$3
restarts=${4:-50}
roundtrips=${5:-10}
run="$(cd "$(dirname "$0")/../.." && pwd)/tools/wine-run.sh"
unset DISPLAY
mkdir -p "$LD_WINE_ROOT"
out="$LD_WINE_ROOT/program.out"
fail() { echo "restart_soak: $*"; echo "--- program output:"; cat "$out" 2>/dev/null; exit 1; }
trap '"$run" --stop' EXIT

if [ -n "${LD_INSTALL_FROM:-}" ]; then
  cmake --install "$LD_INSTALL_FROM" --prefix "$dist" --component runtime >/dev/null || fail "install failed"
fi
[ -f "$dist/Demo/LightingDemo.exe" ] || fail "no $dist/Demo/LightingDemo.exe"
work="$LD_WINE_ROOT/work"
rm -rf "$work" && mkdir -p "$work"
cd "$LD_WINE_ROOT"

settings() { "$run" reg query 'HKLM\Software\Kelva' 2>/dev/null | tr -d '\r' | grep -v '^$' | sort; }
start() {
  "$run" "$dist/Demo/LightingDemo.exe" "$@" >>"$out" 2>&1 &
  pid=$!
}
finish() {
  "$run" "$driver" quit || fail "the driver could not find the window to close"
  for i in $(seq 1 200); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && fail "the program did not end after Exit"
  wait "$pid" || fail "the program ended with an error"
}

# A first run stores what the program stores; then a few settings of our own, and a
# recording made with the console.
"$run" reg delete 'HKLM\Software\Kelva' /f >/dev/null 2>&1
: >"$out"
start
"$run" "$driver" record "Z:$work/prior.dem" || fail "could not record"
finish
for v in "FSAALevel 0" "MouseSpeed 7" "InvertMouse 1" "ShowDebugInfo 0" "SoakProbe 12345"; do
  set -- $v
  "$run" reg add 'HKLM\Software\Kelva' /v "$1" /t REG_DWORD /d "$2" /f >/dev/null || fail "reg add $1"
done
"$run" reg add 'HKLM\Software\Kelva' /v SoakText /t REG_SZ /d "kept as it is" /f >/dev/null || fail "reg add"
[ "$(stat -c %s "$work/prior.dem")" -ge 40 ] || fail "the recording holds no two records"
cp "$work/prior.dem" "$work/prior.copy"
before=$(settings)

start
"$run" "$driver" soak "Z:$work/prior.dem" "$restarts" "$roundtrips" | tee "$LD_WINE_ROOT/soak.out"
soak_status=${PIPESTATUS[0]}
[ "$soak_status" -eq 0 ] || fail "the soak failed"

# The picture of the window after the soak: the lit room (inside the virtual desktop,
# which fills the X screen).
read -r left top right bottom < <(sed -n 's/^soak: window //p' "$LD_WINE_ROOT/soak.out" | tr -d '\r')
[ -n "${bottom:-}" ] || fail "no window rectangle"
measure() { convert "$LD_WINE_ROOT/after-soak.png" "$@" info: 2>/dev/null; }
above() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }
# A loaded machine may show a frame late: up to four pictures, a second apart.
lit=false
for attempt in 1 2 3 4; do
  [ "$attempt" -eq 1 ] || sleep 1
  DISPLAY=$(cat "$LD_WINE_ROOT/xvfb.display") import -window root -crop 780x520+$((left + 10))+$((top + 60)) +repage \
    "$LD_WINE_ROOT/after-soak.png" || fail "no picture"
  read -r mean deviation < <(measure -colorspace gray -format '%[fx:mean] %[fx:standard_deviation]\n')
  # -fx for the red channel only: the expression still reads all three, once a pixel instead
  # of three times.
  blue=$(measure -channel R -fx '(b > 0.2 && b > 1.5 * r && b > 1.3 * g) ? 1 : 0' -separate -format '%[fx:mean]')
  orange=$(measure -channel R -fx '(r > 0.3 && g > 0.35 * r && g < 0.9 * r && b < 0.6 * g) ? 1 : 0' -separate -format '%[fx:mean]')
  echo "restart_soak: picture after the soak: mean $mean, deviation $deviation, blue $blue, orange $orange"
  above "$mean" 0.05 && above "$deviation" 0.04 && above "$blue" 0.005 && above "$orange" 0.05 && { lit=true; break; }
done
$lit || fail "the window does not show the lit room after the soak"
finish

cmp -s "$work/prior.dem" "$work/prior.copy" || fail "the recording made before the soak changed"
after=$(settings)
[ "$before" = "$after" ] || { diff <(echo "$before") <(echo "$after"); fail "the settings changed over the soak"; }
echo "restart_soak: passed"
