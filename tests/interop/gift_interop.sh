#!/usr/bin/env bash
# Checks that the GIFT `examctl bank show --format gift` writes is GIFT that
# other tools read: for every demo bank and a bank of four-answer questions,
# the independent parser gift-pegjs reads it without an error, and building
# it again gives the same bank. gift-pegjs comes from npm, pinned with its
# checksums in package-lock.json, with install scripts off; without npm or
# the registry the check is skipped, with the reason.
#   tests/interop/gift_interop.sh BUILD_DIR
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:?usage: gift_interop.sh BUILD_DIR}
examctl="$build/src/admin/examctl"
npm_dir="$build/npm"

skip() { echo "skipped: $*"; exit 0; }
command -v npm >/dev/null || skip "npm is not installed"
command -v node >/dev/null || skip "node is not installed"
mkdir -p "$npm_dir"
cp tests/interop/package.json tests/interop/package-lock.json "$npm_dir/"
if [ ! -d "$npm_dir/node_modules/gift-pegjs" ]; then
  npm ci --prefix "$npm_dir" --ignore-scripts --no-audit --no-fund >"$npm_dir/install.log" 2>&1 ||
    skip "npm could not install gift-pegjs (see $npm_dir/install.log)"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
banks=("$build"/banks/work*.dan)
"$examctl" bank build tests/interop/four_answers.gift -o "$work/four.dan" 2>/dev/null
banks+=("$work/four.dan")
gifts=()
for bank in "${banks[@]}"; do
  name=$(basename "$bank" .dan)
  "$examctl" bank show "$bank" --format gift >"$work/$name.gift"
  "$examctl" bank build "$work/$name.gift" -o "$work/$name.again.dan" 2>/dev/null
  cmp -s "$bank" "$work/$name.again.dan" || { echo "$name: its GIFT builds into another bank" >&2; exit 1; }
  gifts+=("$work/$name.gift")
done
node tests/interop/gift_check.js "$npm_dir/node_modules" "${gifts[@]}"
echo "every GIFT builds back into the same bank"
