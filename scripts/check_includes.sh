#!/usr/bin/env bash
# Fails when a file under src/ includes a header of a folder it may not use.
# The layers point down: a folder includes its own headers and those of the
# folders listed for it here, never one above it.
set -euo pipefail
cd "$(dirname "$0")/.."

declare -A allowed=(
  [console]=""
  [ui]="console"
  [exam]="ui console"
  [records]="console"
  [app]="exam records ui console"
  [admin]="exam records ui console"
)

failed=0
for dir in src/*/; do
  folder=$(basename "$dir")
  if [[ ! -v "allowed[$folder]" ]]; then
    echo "src/$folder: a folder without a line in scripts/check_includes.sh" >&2
    failed=1
    continue
  fi
  while IFS=: read -r file line include; do
    target=${include#*\"}
    target=${target%%/*}
    [ "$target" = "$folder" ] && continue
    if [[ " ${allowed[$folder]} " != *" $target "* ]]; then
      echo "$file:$line: $folder may not include $target (${include})" >&2
      failed=1
    fi
  done < <(grep -HnoE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"/]+/[^"]*"' \
             "$dir"*.h "$dir"*.cpp 2>/dev/null || true)
done
[ "$failed" = 0 ] && echo "every include under src/ points down the layers"
exit "$failed"
