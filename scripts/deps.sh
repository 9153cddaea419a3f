#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when missing.
# Sourced by run.sh and test.sh.

EXAM_PACKAGES=(cmake ninja-build g++ clang pkg-config libgtest-dev libgmock-dev
  libbenchmark-dev libncurses-dev libcrypt-dev libvterm-dev libpugixml-dev libcli11-dev
  libxml2-dev libxlsxwriter-dev gettext libclang-rt-14-dev clang-format clang-tidy dialog libfaketime
  nlohmann-json3-dev)
# Only the tests need these: LibreOffice and the Russian locale for the
# spreadsheet and language checks, Python for the reference item figures, an
# HTML validator, a browser to render the report page and the PDF tools to
# read its print. Installed by test.sh. npm (for the GIFT interoperability
# check) comes from outside Debian on the machines that have it; without it
# that check is skipped.
EXAM_TEST_PACKAGES=(libreoffice-calc-nogui locales libc-l10n python3 tidy chromium poppler-utils)

# Installs EXAM_PACKAGES and the packages named as arguments.
exam_install_deps() {
  local missing=()
  local pkg
  for pkg in "${EXAM_PACKAGES[@]}" "$@"; do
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
