#!/bin/sh
# cpack on a machine without dpkg-shlibdeps fails with the reason and makes
# no package, rather than one whose Depends name none of its libraries.
#   refused_without_shlibdeps.sh CPACK BUILD_DIR
# The machine is imitated by a PATH of one directory that holds `file` (the
# other tool CPack's Debian generator looks for) and no system directories
# searched.
set -u
cpack=$1
build=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
if command -v file >/dev/null; then ln -s "$(command -v file)" "$work/bin/file"; fi
PATH="$work/bin" "$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$work/package" \
  -D CMAKE_FIND_USE_CMAKE_SYSTEM_PATH=FALSE >"$work/out" 2>&1
status=$?
failed=0
if [ "$status" = 0 ]; then echo "cpack succeeded without dpkg-shlibdeps"; failed=1; fi
if ! grep -q "dpkg-shlibdeps is not installed (it comes with dpkg-dev)" "$work/out"; then
  echo "cpack did not say that dpkg-shlibdeps is missing"; failed=1
fi
if [ -n "$(find "$work/package" -name '*.deb' 2>/dev/null)" ]; then
  echo "cpack wrote a package"; failed=1
fi
[ "$failed" = 0 ] || { cat "$work/out"; exit 1; }
echo "no package without dpkg-shlibdeps:"
grep -A3 "CMake Error" "$work/out"
