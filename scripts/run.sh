#!/usr/bin/env bash
# Builds the station and starts it in a fresh directory holding the demo
# banks, so a new user can take a real test at once.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
exam_install_deps
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DEXAM_TESTS=OFF -DEXAM_BENCH=OFF >/dev/null
cmake --build build/release -j "$(nproc)"
station_dir=$(mktemp -d "${TMPDIR:-/tmp}/exam-station.XXXXXX")
if [ -d build/release/banks ]; then cp build/release/banks/*.dan "$station_dir"/ 2>/dev/null || true; fi
echo "Station directory: $station_dir"
cd "$station_dir"
exec "$OLDPWD/build/release/src/app/exam-station"
