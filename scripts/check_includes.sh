#!/usr/bin/env bash
# Fails when a file under src/ includes a header of a folder it may not use,
# or when modules include each other. The layers point down: a folder
# includes its own headers and those of the folders listed for it here,
# never one above it; examctl's rooms (src/admin/*/) likewise among
# themselves. A module is a header with its .cpp file; no chain of
# includes may lead from a module back to itself.
set -euo pipefail
cd "$(dirname "$0")/.."

declare -A allowed=(
  [base]=""
  [console]="base"
  [ui]="console base"
  [records]="base"
  [exam]="records ui console base"
  [app]="exam records ui console base"
  [admin]="exam ui console records base"
)

# The rooms of src/admin, low to high; main.cpp above them all lists the
# commands. A new room needs a line here.
declare -A rooms=(
  [core]=""
  [sources]="core"
  [banks]="sources core"
  [journal]="banks sources core"
  [results]="journal banks sources core"
  [lab]="results journal banks sources core"
  [report]="results journal banks sources core"
)

failed=0
edges=$(mktemp)
trap 'rm -f "$edges"' EXIT
for dir in src/*/; do
  folder=$(basename "$dir")
  if [[ ! -v "allowed[$folder]" ]]; then
    echo "src/$folder: a folder without a line in scripts/check_includes.sh" >&2
    failed=1
    continue
  fi
  while IFS=: read -r file line include; do
    target=${include#*\"}
    target=${target%\"}
    module=${file#src/}
    module=${module%.*}
    [ "${target%.*}" != "$module" ] && echo "$module ${target%.*}" >>"$edges"
    top=${target%%/*}
    [ "$top" = "$folder" ] && continue
    if [[ " ${allowed[$folder]} " != *" $top "* ]]; then
      echo "$file:$line: $folder may not include $top (${include})" >&2
      failed=1
    fi
  done < <(find "$dir" -name '*.h' -o -name '*.cpp' | sort |
             xargs grep -HnoE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"/]+/[^"]*"' || true)
done
for dir in src/admin/*/; do
  room=$(basename "$dir")
  [ "$room" = po ] && continue
  if [[ ! -v "rooms[$room]" ]]; then
    echo "src/admin/$room: a room without a line in scripts/check_includes.sh" >&2
    failed=1
    continue
  fi
  while IFS=: read -r file line include; do
    target=${include#*\"admin/}
    target=${target%%/*}
    [ "$target" = "$room" ] && continue
    if [[ " ${rooms[$room]} " != *" $target "* ]]; then
      echo "$file:$line: admin/$room may not include admin/$target (${include})" >&2
      failed=1
    fi
  done < <(find "$dir" -name '*.h' -o -name '*.cpp' | sort |
             xargs grep -HnoE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"admin/[^"/]+/[^"]*"' || true)
done
# tsort names the modules of a loop when the includes hold one.
if ! loops=$(tsort "$edges" 2>&1 >/dev/null) || [ -n "$loops" ]; then
  echo "modules that include each other:" >&2
  echo "$loops" | sed -n 's/^tsort: //p' | grep -v 'input contains a loop' >&2
  failed=1
fi
[ "$failed" = 0 ] && echo "every include under src/ points down the layers and examctl's rooms, and no modules include each other"
exit "$failed"
