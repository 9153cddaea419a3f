#!/usr/bin/env bash
# Builds and runs every test: the include-direction check, the plain build
# with warnings as errors, clang-tidy, the programs built as the README
# builds the package, that Debian package installed and its station taken
# through a test, the same tests under AddressSanitizer and
# UndefinedBehaviorSanitizer, a bounded run of every fuzzer, and the
# benchmarks' smoke run.
#   FUZZ_SECONDS=N  seconds per fuzzer (default 45; 30 on fewer than 5 cores)
#   QUICK=1         the plain build and its tests only
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
exam_install_deps "${EXAM_BUILD_PACKAGES[@]}" "${EXAM_TEST_PACKAGES[@]}"

jobs=$(nproc)
# The fuzzers run side by side; on a small machine each gets a little less.
fuzz_seconds=${FUZZ_SECONDS:-$((jobs >= 5 ? 45 : 30))}

step() { printf '\n==== %s (at %d s)\n' "$*" "$SECONDS"; }

step "formatting"
if command -v clang-format >/dev/null; then
  git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror
  echo "every source file follows .clang-format"
fi

step "include directions"
scripts/check_includes.sh

step "build (warnings are errors)"
# -O2: gcc 12 gives false string warnings at -O3 in the tests' code; the
# programs themselves are built at -O3 too, for the package, below.
cmake -S . -B build/ci -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DEXAM_WERROR=ON >/dev/null
cmake --build build/ci -j "$jobs"
step "clang-tidy"
# The checks in .clang-tidy, every finding an error; the build's compile
# commands tell it how each file is compiled.
if ! git ls-files 'src/*.cpp' | xargs -P "$jobs" -n 1 clang-tidy -p build/ci --quiet \
  >build/ci/clang-tidy.log 2>&1; then
  grep -v 'warnings\? generated\.$' build/ci/clang-tidy.log >&2
  exit 1
fi
echo "clang-tidy finds nothing"
step "tests"
ctest --test-dir build/ci -j "$jobs" --output-on-failure --timeout 300
step "GIFT read by an independent parser"
tests/interop/gift_interop.sh build/ci
step "results opened in LibreOffice"
tests/interop/libreoffice_check.sh build/ci

[ "${QUICK:-0}" = 1 ] && exit 0

step "the README's package build (-O3, warnings are errors)"
# As the README builds the package and run.sh the programs: only they, at
# the Release build's -O3, where gcc 12 finds warnings -O2 does not.
cmake -S . -B build/ci-package -G Ninja -DCMAKE_BUILD_TYPE=Release -DEXAM_TESTS=OFF \
  -DEXAM_BENCH=OFF -DEXAM_WERROR=ON >/dev/null
cmake --build build/ci-package -j "$jobs"
step "Debian package: lintian, manual pages, the installed station"
scripts/package_check.sh build/ci build/ci-package

step "build with AddressSanitizer and UndefinedBehaviorSanitizer"
# -g1: line tables are enough for the reports and compile faster.
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
  -DEXAM_WERROR=ON -DEXAM_SANITIZE=ON -DEXAM_BENCH=OFF >/dev/null
cmake --build build/asan -j "$jobs"
step "tests under the sanitizers"
ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:abort_on_error=1 \
  LSAN_OPTIONS="suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=0" \
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --test-dir build/asan -j "$jobs" --output-on-failure --timeout 600

step "fuzzers (${fuzz_seconds} s each)"
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DEXAM_FUZZ=ON -DEXAM_SANITIZE=ON -DEXAM_TESTS=OFF -DEXAM_BENCH=OFF >/dev/null
cmake --build build/fuzz -j "$jobs" --target fuzzers
# Half of each fuzzer's time goes to inputs of up to 4 KB, where most faults
# show soonest, the other half to inputs of up to 64 KB, where the size of an
# input is what costs (a reader quadratic in it, say).
short_seconds=$((fuzz_seconds / 2))
long_seconds=$((fuzz_seconds - short_seconds))
pids=()
for fuzzer in build/fuzz/fuzz/*_fuzz; do
  name=$(basename "$fuzzer")
  mkdir -p "build/fuzz/corpus/$name"
  # Seeds from the repository, when the fuzzer has any.
  [ -d "fuzz/seeds/$name" ] && cp -n fuzz/seeds/"$name"/* "build/fuzz/corpus/$name/" 2>/dev/null || true
  (
    for pass in "4096 $short_seconds" "65536 $long_seconds"; do
      set -- $pass
      "$fuzzer" -max_total_time="$2" -timeout=10 -rss_limit_mb=2048 -max_len="$1" \
        -print_final_stats=1 "build/fuzz/corpus/$name" || exit 1
    done
  ) >"build/fuzz/$name.log" 2>&1 &
  pids+=("$!:$name")
done
failed=0
for entry in "${pids[@]}"; do
  if wait "${entry%%:*}"; then
    runs=$(awk '$1 == "Done" && $3 == "runs" { n += $2 } END { print n + 0 }' "build/fuzz/${entry#*:}.log")
    echo "${entry#*:}: $runs runs without a finding"
  else
    echo "${entry#*:}: FAILED"; tail -n 40 "build/fuzz/${entry#*:}.log"; failed=1
  fi
done
[ "$failed" = 0 ] || { echo "a fuzzer found a fault" >&2; exit 1; }

if [ -x bench/smoke.sh ]; then
  step "benchmark smoke run"
  bench/smoke.sh build/ci
fi

step "all tests passed"
