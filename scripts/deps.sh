#!/usr/bin/env bash
# The Debian packages the project needs, in two lists, and their installer.
# Sourced by run.sh (the first list) and test.sh (both).

# Building and running the station and examctl, and making their Debian
# package, on a bare Debian 12: every library the link asks for, the pkg-config
# files' own -l flags included (libxlsxwriter's asks for -lz), and what the
# package's Depends are computed with (dpkg-shlibdeps, and file to find the
# programs). libncurses-dev gives the station its terminfo and examctl the
# ncursesw that draws lab watch.
EXAM_BUILD_PACKAGES=(cmake ninja-build g++ pkg-config libncurses-dev libcrypt-dev libpugixml-dev
  libcli11-dev libxml2-dev libxlsxwriter-dev zlib1g-dev libicu-dev gettext scdoc
  nlohmann-json3-dev libsimdjson-dev dpkg-dev file)

# Testing only: the test and benchmark libraries, the fuzzers' compiler and
# runtime, the programs the tests compare with or run (Python for the
# reference item figures, an HTML validator, a browser to render the report
# page and the PDF tools to read its print), and what checks the Debian
# package and its manual pages.
EXAM_TEST_PACKAGES=(clang libclang-rt-14-dev clang-format clang-tidy libgtest-dev libgmock-dev
  libbenchmark-dev libvterm-dev dialog libfaketime mandoc man-db lintian
  bash-completion libreoffice-calc-nogui locales libc-l10n python3 tidy chromium poppler-utils)
# npm (for the GIFT interoperability check) comes from outside Debian on the
# machines that have it; without it that check is skipped.

# Installs those of the given packages that are missing.
exam_install_deps() {
  local missing=()
  local pkg
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" ||
      missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing missing packages: ${missing[*]}"
  if [ "$(id -u)" -ne 0 ]; then
    echo "error: these packages are missing and installing them needs root:" >&2
    echo "  sudo apt-get install -y ${missing[*]}" >&2
    return 1
  fi
  if ! { apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"; } >/tmp/exam-apt.log 2>&1; then
    echo "error: apt-get could not install: ${missing[*]} (see /tmp/exam-apt.log)" >&2
    tail -n 20 /tmp/exam-apt.log >&2
    return 1
  fi
}
