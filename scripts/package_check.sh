#!/usr/bin/env bash
# Builds the Debian package from a configured and built tree, checks it
# with lintian and its manual pages with mandoc, then, as root, installs it
# into this machine's /usr and takes the installed station through a whole
# test in a directory made by the installed `examctl lab init`, which the
# installed `examctl lab check --account` passes (the e2e lab tests with the
# installed programs). The package is removed again
# afterwards unless it was installed before, so a rerun starts from the same
# state.
#   scripts/package_check.sh [BUILD_DIR [PACKAGE_BUILD_DIR]]
# BUILD_DIR (default build/ci) holds the tests; the package comes from
# PACKAGE_BUILD_DIR (default the same tree).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/ci}
package_build=${2:-$build}

rm -rf "$build/package"
cpack --config "$package_build/CPackConfig.cmake" -G DEB -B "$build/package" >"$build/cpack.log" 2>&1 ||
  { tail -n 30 "$build/cpack.log" >&2; exit 1; }
deb=$(ls "$build"/package/exam-station_*.deb)
echo "package: $deb"
dpkg-deb --field "$deb" Version Depends
[ -n "$(dpkg-deb --field "$deb" Depends)" ] || { echo "the package has no Depends" >&2; exit 1; }

# Fails on any lintian error or warning. (Its note that it runs as root goes
# to stderr and is dropped.)
lintian --fail-on error,warning "$deb" 2> >(grep -v "running with root privileges" >&2)
echo "lintian: no errors or warnings"

# Every warning of mandoc's lint fails the check.
lint_pages() {
  local page out failed=0
  for page in "$@"; do
    out=$(mandoc -T lint -W warning "$page" 2>&1) || true
    if [ -n "$out" ]; then echo "$out" >&2; failed=1; fi
    MANWIDTH=80 man -l "$page" >/dev/null
  done
  [ "$failed" = 0 ] || { echo "manual pages have lint warnings" >&2; return 1; }
  echo "manual pages: $# without a lint warning"
}

# examctl from the package, by its bare name (found through PATH) and run in
# another directory, speaks Russian under Russian settings: it finds the
# catalogue where the package put it. Its table, its CSV header and the
# report page follow. The locale, when the machine lacks it, is made in the
# build tree and seen only by these runs.
check_russian() (
  local bin=$1 dir
  source tests/support/russian_locale.sh
  russian_locale "$build" || { echo "no ru_RU.UTF-8 locale, and localedef cannot make one" >&2; exit 1; }
  dir=$(mktemp -d)
  trap 'rm -rf "$dir"' EXIT
  printf 'IVANOV               EL-12-99    4.5   %s 09-01-2026\r\n' \
    "$(printf '(К/р N 3)' | iconv -f utf-8 -t cp866)" >"$dir/student.rez"
  cd "$dir"
  export PATH="$bin:$PATH" LANGUAGE= LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8
  [ "$(command -v examctl)" = "$bin/examctl" ] || { echo "examctl is not $bin/examctl" >&2; exit 1; }
  local table csv report
  table=$(examctl results student.rez)
  csv=$(examctl results student.rez --csv)
  report=$(examctl report student.rez -o report.html 2>&1)
  if [[ "$table" != *"Фамилия"* || "$csv" != *"Фамилия;Группа;"* ]] ||
    ! grep -qF '<html lang="ru">' report.html; then
    echo "examctl from $bin under LANG=ru_RU.UTF-8 speaks English:" >&2
    printf '%s\n%s\n%s\n' "$table" "$csv" "$report" >&2
    grep -F '<html' report.html >&2
    exit 1
  fi
  echo "examctl from $bin, run by its bare name elsewhere, speaks Russian"
)

if [ "$(id -u)" -ne 0 ]; then
  echo "skipped: installing the package needs root; checking the pages and examctl inside it instead"
  unpacked=$(mktemp -d)
  trap 'rm -rf "$unpacked"' EXIT
  dpkg-deb -x "$deb" "$unpacked"
  lint_pages "$unpacked"/usr/share/man/man*/*
  check_russian "$unpacked/usr/bin"
  exit 0
fi

was_installed=0
dpkg-query -W -f='${Status}' exam-station 2>/dev/null | grep -q "install ok installed" && was_installed=1
# apt-get, as a lab installs it: what Depends names must be in the archive,
# and it waits while another program holds dpkg's lock.
apt_get() { DEBIAN_FRONTEND=noninteractive apt-get -qq -o DPkg::Lock::Timeout=900 "$@"; }
apt_get install -y --reinstall "$(realpath "$deb")" 2> >(grep -v "^debconf: delaying" >&2) >/dev/null
[ "$was_installed" = 1 ] || trap 'apt_get remove -y exam-station >/dev/null' EXIT

mapfile -t pages < <(dpkg -L exam-station | grep '^/usr/share/man/man./')
lint_pages "${pages[@]}"
version=$(dpkg-query -W -f='${Version}' exam-station)
[ "$(examctl --version)" = "examctl $version" ] ||
  { echo "examctl --version says '$(examctl --version)', the package $version" >&2; exit 1; }
check_russian /usr/bin
# A kiosk account may have the station as its login shell.
grep -qx /usr/bin/exam-station /etc/shells ||
  { echo "the package did not list /usr/bin/exam-station in /etc/shells" >&2; exit 1; }
# The completion offers lab init's options.
completion=$(bash -c 'source /usr/share/bash-completion/bash_completion
  source /usr/share/bash-completion/completions/examctl
  COMP_WORDS=(examctl lab init --); COMP_CWORD=3; COMP_LINE="examctl lab init --"
  COMP_POINT=${#COMP_LINE}; _examctl examctl -- init; echo "${COMPREPLY[*]}"')
[[ " $completion " == *" --default-codes "* ]] ||
  { echo "bash completion of 'examctl lab init --' gave: $completion" >&2; exit 1; }

# A test that skips (a program not found) fails the check too.
e2e_log="$build/package/e2e.log"
E2E_EXAM_STATION_PATH=/usr/bin/exam-station E2E_EXAMCTL_PATH=/usr/bin/examctl \
  "$build/tests/e2e/e2e_tests" --gtest_filter='LabStationTest.*' --gtest_brief=1 >"$e2e_log" 2>&1 ||
  { cat "$e2e_log" >&2; exit 1; }
if grep -q SKIPPED "$e2e_log"; then cat "$e2e_log" >&2; echo "a lab test was skipped" >&2; exit 1; fi
grep -F "[  PASSED  ]" "$e2e_log"
echo "the installed station took a whole test in a directory made by the installed examctl,"
echo "which the installed examctl lab check passed for its kiosk account, tried as that account"
