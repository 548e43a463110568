#!/usr/bin/env bash
# command_line.sh DIST_DIR WINE_ROOT: starts the installed program with console lines on its
# command line (a position, a quoted setting, a 10 KB line, an unknown word, a timed run of
# a 10-record demo twice, a position query and quit) and checks what it answered on its
# standard output, in order, that the queue waited for the run, and the files it left.
# With LD_INSTALL_FROM=BUILD_DIR the runtime component is first installed into DIST_DIR.
set -u
dist=$1
export LD_WINE_TEMPLATE=$2
export LD_WINE_ROOT="$2-cmdline"
run="$(cd "$(dirname "$0")/../.." && pwd)/tools/wine-run.sh"
unset DISPLAY
mkdir -p "$LD_WINE_ROOT"
out="$LD_WINE_ROOT/program.out"
fail() { echo "command_line: $*"; echo "--- program output:"; cat "$out"; exit 1; }
trap '"$run" --stop' EXIT

if [ -n "${LD_INSTALL_FROM:-}" ]; then
  cmake --install "$LD_INSTALL_FROM" --prefix "$dist" --component runtime >/dev/null || fail "install failed"
fi
[ -f "$dist/Demo/LightingDemo.exe" ] || fail "no $dist/Demo/LightingDemo.exe"
"$run" reg delete 'HKLM\Software\Kelva' /f >/dev/null 2>&1
work="$LD_WINE_ROOT/work"
rm -rf "$work" && mkdir -p "$work"
head -c 200 /dev/zero >"$work/ten.dem"  # ten records at the origin
rm -f "$dist/Demo/demo.log" "$dist/Demo/timedemo.txt"
long=$(head -c 10240 /dev/zero | tr '\0' 7)

cd "$LD_WINE_ROOT"
timeout 120 "$run" "$dist/Demo/LightingDemo.exe" +setpos 1,2,-3 +set i12greeting "hello world" \
  +setpos "$long" + +frobnicate now +timedemo "Z:$work/ten.dem" 2 +pos +quit >"$out" 2>&1
status=$?
[ "$status" -eq 0 ] || fail "exit code $status"
tr -d '\r' <"$out" >"$out.lf"

expected="> setpos 1,2,-3
Command OK
> set i12greeting \"hello world\"
Command OK
> setpos $long
Command OK
> frobnicate now
Invalid command. Type help for a list of valid commands.
> timedemo Z:$work/ten.dem 2
Timedemo initialized: 10 records, 2 passes
20 frames, "
[ "$(head -c ${#expected} "$out.lf")" = "$expected" ] || fail "the replies before the run's summary differ"
# After the summary's three lines: the position the run left (record 9 at the origin), quit.
tail -n 4 "$out.lf" | diff - <(printf '%s\n' "> pos" "(0.000000, 0.000000, 0.000000)" "> quit" "Command OK") \
  || fail "the lines after the run differ"

"$run" reg query 'HKLM\Software\Kelva' /v i12greeting 2>/dev/null | grep -q 'REG_SZ *hello world' \
  || fail "the quoted setting was not stored as the string hello world"
log="$dist/Demo/demo.log"
[ "$(grep -c '^\[Beginning of demo\]' "$log")" -eq 2 ] || fail "demo.log has not two passes"
[ "$(grep -cE '^[0-9]+\.[0-9]{6}'$'\r''$' "$log")" -eq 20 ] || fail "demo.log has not twenty frame times"
head -n 1 "$dist/Demo/timedemo.txt" | grep -qE '^20 frames, [0-9.]+ seconds: [0-9.]+ fps'$'\r''$' \
  || fail "timedemo.txt does not begin with the summary line"
echo "command_line: passed"
