# Sourced by the real-input tests: `start_probe NAME PROBE.exe WINE_ROOT FIRST_LINE` starts
# the input probe under Wine on an X server and a prefix of its own (other tests' windows
# would take the focus), with no settings key, waits for FIRST_LINE of its output, exports
# DISPLAY and sets `window` to its main window. Helpers for what the tests then check:
# fail, wait_for, stored NAME HEX, and end_probe WHAT (waits for the program to end).
set -u
run="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/tools/wine-run.sh"

fail() { echo "$name: $*"; echo "--- probe output:"; cat "$out"; exit 1; }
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

start_probe() {
  name=$1
  export LD_WINE_ROOT="$3"
  unset DISPLAY
  mkdir -p "$LD_WINE_ROOT"
  out="$LD_WINE_ROOT/probe.out"
  trap '"$run" --stop' EXIT
  "$run" reg delete 'HKLM\Software\Kelva' /f >/dev/null 2>&1
  : >"$out"
  "$run" "$2" >"$out" 2>&1 &
  pid=$!
  wait_for "$4"
  export DISPLAY
  DISPLAY=$(cat "$LD_WINE_ROOT/xvfb.display")
  window=$(xdotool search --sync --name '^Render$' | head -n 1)
  xdotool windowfocus --sync "$window" 2>/dev/null
}

end_probe() {
  local i
  for i in $(seq 1 200); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
  kill -0 "$pid" 2>/dev/null && fail "the probe did not end after $1"
  wait "$pid" || fail "the probe ended with exit code $?"
}
