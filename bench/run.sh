#!/usr/bin/env bash
# The full benchmark, by hand: builds the station in Release, measures it
# side by side with dialog (runs interleaved, every program held to CPUs 0
# and 1) and in labs of 200 and 500 stations held to the same two cores,
# prints the table and stores the figures in bench/results/ (latest.json and
# a dated copy), then runs the console's micro benchmarks (micro-latest.json).
# Takes about ten minutes. Extra arguments go to station-bench, e.g.
#   bench/run.sh --runs 3 --lab 50
#   bench/run.sh --other-station ncurses=/path/to/another/exam-station
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
exam_install_deps "${EXAM_BUILD_PACKAGES[@]}" "${EXAM_TEST_PACKAGES[@]}"
build=build/bench-release
log="$build/build.log"
mkdir -p "$build"
if ! { cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DEXAM_TESTS=OFF &&
  cmake --build "$build" --target station-bench exam-station -j "$(nproc)"; } >"$log" 2>&1; then
  tail -n 40 "$log" >&2
  exit 1
fi
commit=$(git rev-parse --short HEAD 2>/dev/null || echo unknown)
if ! git diff --quiet HEAD 2>/dev/null; then commit="$commit+changes"; fi
"$build/bench/station-bench" --station "$build/src/app/exam-station" \
  --cpus 0,1 --results bench/results --commit "$commit" --verbose "$@"
if cmake --build "$build" --target console-micro >>"$log" 2>&1; then
  echo
  "$build/bench/console-micro" --benchmark_min_time=0.5 \
    --benchmark_out=bench/results/micro-latest.json --benchmark_out_format=json
fi
