#!/usr/bin/env bash
# examctl's benchmark, by hand: builds examctl in Release, installs DuckDB's
# Node.js client into the build tree with npm (skipped, with the reason,
# when npm cannot install it), generates a school's files of each size and
# measures examctl's results commands beside wc -l and DuckDB, every program
# held to one CPU, in interleaved rounds. Prints the table and stores the
# figures in bench/results/ (examctl-latest.json and a dated copy).
# Takes about five minutes. Extra arguments go to examctl-bench, e.g.
#   bench/examctl/run.sh --lines 1000,200000 --rounds 3 --cpu 2
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/deps.sh
exam_install_deps "${EXAM_BUILD_PACKAGES[@]}"
build=build/bench-release
log="$build/build.log"
mkdir -p "$build"
if ! { cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DEXAM_TESTS=OFF &&
  cmake --build "$build" --target examctl-bench examctl banks -j "$(nproc)"; } >"$log" 2>&1; then
  tail -n 40 "$log" >&2
  exit 1
fi
# DuckDB 1.5, whose prebuilt module is in the npm package itself.
duckdb=("--duckdb" "$build/duckdb")
if ! command -v npm >/dev/null; then
  duckdb=("--no-duckdb" "npm is not installed")
elif ! npm install --prefix "$build/duckdb" --no-audit --no-fund --no-save \
  @duckdb/node-api@1.5.6-r.1 >"$build/duckdb-npm.log" 2>&1; then
  duckdb=("--no-duckdb" "npm could not install @duckdb/node-api (see $build/duckdb-npm.log)")
fi
commit=$(git rev-parse --short HEAD 2>/dev/null || echo unknown)
if ! git diff --quiet HEAD 2>/dev/null; then commit="$commit+changes"; fi
stamp=$(date -u +%Y-%m-%dT%H%M%SZ)
"$build/bench/examctl/examctl-bench" --work "$build/examctl-bench-files" "${duckdb[@]}" \
  --commit "$commit" --json "bench/results/examctl-$stamp.json" "$@"
cp "bench/results/examctl-$stamp.json" bench/results/examctl-latest.json
