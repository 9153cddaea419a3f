#!/usr/bin/env bash
# A short run of the benchmarks that proves they work: every measurement is
# taken once with short windows, and a lab of 5 stations writes 5 whole
# records; examctl's commands run once over a journal of 1000 lines, and
# results check --roster over 1000 records against a class list. No
# figure is judged; only their presence is checked. First the benchmark
# checks its own record checker.
#   bench/smoke.sh <build-dir>
set -euo pipefail
build=${1:?usage: bench/smoke.sh <build-dir>}
bench="$build/bench/station-bench"
if [ ! -x "$bench" ]; then
  echo "smoke: $bench is missing (was the build configured with EXAM_BENCH=OFF?)" >&2
  exit 1
fi
"$bench" --self-test
dialog_option=()
command -v dialog >/dev/null || { echo "smoke: dialog is not installed, station only"; dialog_option=(--no-dialog); }
# examctl's benchmark over a small school, with DuckDB when run.sh has
# installed it into this build tree.
examctl_bench="$build/bench/examctl/examctl-bench"
duckdb=(--no-duckdb "not installed into $build/duckdb (bench/examctl/run.sh installs it)")
[ -d "$build/duckdb/node_modules/@duckdb/node-api" ] && duckdb=(--duckdb "$build/duckdb")
timeout 120 "$examctl_bench" --lines 1000 --roster-records 1000 --rounds 1 \
  --work "$build/bench/examctl-smoke" \
  "${duckdb[@]}" --check --json "$build/bench/examctl-smoke.json"
# lab watch over 500 seats in a pseudo-terminal, its figures printed.
timeout 120 "$build/bench/examctl/watch-bench"
exec timeout 120 "$bench" --runs 1 --window 1 --menu-keys 12 --answer-keys 5 --lab 5 \
  "${dialog_option[@]}" --check --json "$build/bench/smoke.json"
