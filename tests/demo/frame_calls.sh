#!/usr/bin/env bash
# frame_calls.sh DIST_DIR WINE_ROOT LIMIT: runs DIST_DIR/Demo/LightingDemo.exe under Wine
# with Wine's OpenGL trace on, and counts the calls that really reach opengl32 in one
# frame (glClear to glClear) once the frames are steady. Fails above LIMIT calls, and
# prints the calls of that frame by function.
# With LD_INSTALL_FROM=BUILD_DIR the runtime component is first installed into DIST_DIR.
set -u
dist=$1
export LD_WINE_ROOT="$2-calls"
# A copy of the tests' booted prefix.
export LD_WINE_TEMPLATE=$2
limit=$3
run="$(cd "$(dirname "$0")/../.." && pwd)/tools/wine-run.sh"
unset DISPLAY
mkdir -p "$LD_WINE_ROOT"
trace="$LD_WINE_ROOT/trace.txt"

fail() { echo "frame_calls: $*"; exit 1; }
trap '"$run" --stop' EXIT

if [ -n "${LD_INSTALL_FROM:-}" ]; then
  cmake --install "$LD_INSTALL_FROM" --prefix "$dist" --component runtime >/dev/null || fail "install failed"
fi
[ -f "$dist/Demo/LightingDemo.exe" ] || fail "no $dist/Demo/LightingDemo.exe"
"$run" reg delete 'HKLM\Software\Kelva' /f >/dev/null 2>&1
cd "$LD_WINE_ROOT"
LD_WINEDEBUG=+opengl "$run" "$dist/Demo/LightingDemo.exe" >"$trace" 2>&1 &
pid=$!
# Thirty frames are plenty: the frame-rate counter shows a short number from the tenth on.
for i in $(seq 1 600); do
  [ "$(grep -c 'trace:opengl:glClear ' "$trace" 2>/dev/null)" -ge 30 ] && break
  kill -0 "$pid" 2>/dev/null || fail "the program ended on its own"
  sleep 0.1
done
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
frames=$(grep -c 'trace:opengl:glClear ' "$trace")
[ "$frames" -ge 30 ] || fail "only $frames frames"

# The calls between the 25th and the 26th clear.
grep -o 'trace:opengl:gl[A-Za-z0-9_]*' "$trace" |
  awk -v limit="$limit" '
    $0 == "trace:opengl:glClear" { ++clears }
    clears == 25 { ++total; sub("trace:opengl:", ""); ++calls[$0] }
    END {
      for (f in calls) printf "%6d %s\n", calls[f], f | "sort -rn"
      close("sort -rn")
      printf "frame_calls: %d OpenGL calls in a steady frame (limit %d)\n", total, limit
      exit !(total > 0 && total <= limit)
    }' || fail "too many calls in a frame, or none"
echo "frame_calls: passed"
