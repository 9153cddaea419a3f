#!/usr/bin/env bash
# Builds the station and examctl, installs them into build/local and starts
# the station in build/demo-station, a directory kept from run to run with
# the demo banks refreshed each time. Esc at the menu leaves; the lock opens
# with QZM, WXP or VNB. When the station ends, says where the results are.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
exam_install_deps "${EXAM_BUILD_PACKAGES[@]}"
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DEXAM_TESTS=OFF -DEXAM_BENCH=OFF >/dev/null
cmake --build build/release -j "$(nproc)"
cmake --install build/release --prefix build/local >/dev/null

station_dir=build/demo-station
mkdir -p "$station_dir"
cp -f build/local/share/exam-station/banks/*.dan "$station_dir"/

status=0
(cd "$station_dir" && exec ../local/bin/exam-station) || status=$?

echo
if [ -f "$station_dir/student.rez" ]; then
  echo "Results: $PWD/$station_dir/student.rez"
  echo "Show them: build/local/bin/examctl results $station_dir/student.rez"
else
  echo "No results yet: a finished test writes $PWD/$station_dir/student.rez"
fi
echo "The programs are in $PWD/build/local/bin (examctl --help, man -l build/local/share/man/man1/examctl.1.gz)."
exit "$status"
