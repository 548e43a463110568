#!/usr/bin/env bash
# Fails when a source file includes a header of a folder above or beside its own. Each
# folder may include its own headers and those of the folders listed for it, which are
# the layers below it. A new source folder must be given its row here.
set -euo pipefail
cd "$(dirname "$0")/.."

declare -A allowed=(
  [text]=""
  [math]=""
  [glext]=""
  [image]="text math"
  [model]="text math glext"
  [renderer]="text math image glext"
  [platform]="text"
  [app]="text math image renderer platform"
  [gl]="text math image model renderer glext platform app"
  [shell]="text math renderer platform app"
  [demo]="text math image model renderer glext platform app gl shell"
  [tools]="text math image model renderer glext platform app gl shell"
)

status=0
# Every top-level folder with C++ sources, except the tests (which may include anything
# they test) and build trees, needs a row.
for dir in */; do
  folder=${dir%/}
  case $folder in tests | build | dist) continue ;; esac
  if [ -z "${allowed[$folder]+set}" ] && find "$folder" -name '*.cpp' -o -name '*.h' | grep -q .; then
    echo "layers: folder $folder/ has sources but no row in $0"
    status=1
  fi
done

for folder in "${!allowed[@]}"; do
  [ -d "$folder" ] || continue
  while IFS=: read -r file line header; do
    target=${header%%/*}
    # A header named without a folder is one beside the file.
    [ "$target" = "$header" ] && continue
    [ "$target" = "$folder" ] && continue
    case " ${allowed[$folder]} " in *" $target "*) continue ;; esac
    echo "layers: $file:$line includes \"$header\": $folder/ may include only ${allowed[$folder]:-its own headers}"
    status=1
  done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$folder" --include='*.cpp' --include='*.h' \
             | sed -E 's/^([^:]+):([0-9]+):.*"([^"]+)".*/\1:\2:\3/')
done

[ $status -eq 0 ] && echo "layers: every include runs down"
exit $status
