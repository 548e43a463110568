#!/usr/bin/env bash
# check_data.sh GENERATOR OUT_DIR DATA_DIR: writes the demonstration's data with the
# generator into OUT_DIR and fails unless it equals the committed DATA_DIR, file by file.
set -eu
generator=$1 out=$2 data=$3
rm -rf "$out"
"$generator" "$out"
if diff -r "$out" "$data"; then
  echo "data: the committed files are the generator's output"
else
  echo "data: $data differs from what $(basename "$generator") writes; rebuild it with the target demo_data"
  exit 1
fi
