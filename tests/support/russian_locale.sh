# Sourced by the shell tests that run programs under Russian settings; the
# shell side of tests/admin/russian_output.h, sharing its copy of the locale.
#
# russian_locale BUILD_DIR makes ru_RU.UTF-8 usable in the programs started
# from then on: the machine's own when it has one, else one made by
# localedef in BUILD_DIR/locale (no root needed, the machine's locales left
# as they are) and found through LOCPATH, which it exports. Fails when the
# machine has none and localedef cannot make one.

russian_locale_loads() {
  [ "$(LC_ALL=ru_RU.UTF-8 locale charmap 2>/dev/null)" = UTF-8 ]
}

russian_locale() {
  local dir scratch
  russian_locale_loads && return 0
  dir=$(realpath -m "${1:?usage: russian_locale BUILD_DIR}/locale")
  if [ ! -d "$dir/ru_RU.UTF-8" ]; then
    # Made aside and moved into place, so that a test running at the same
    # time never sees half a locale.
    mkdir -p "$dir"
    scratch=$(mktemp -d "$dir.tmpXXXXXX")
    # localedef's status counts warnings too; the files tell.
    localedef -i ru_RU -f UTF-8 "$scratch/ru_RU.UTF-8" >/dev/null 2>&1 || true
    if [ -f "$scratch/ru_RU.UTF-8/LC_CTYPE" ]; then
      mv -T "$scratch/ru_RU.UTF-8" "$dir/ru_RU.UTF-8" 2>/dev/null || true
    fi
    rm -rf "$scratch"
  fi
  export LOCPATH="$dir:${LOCPATH:-/usr/lib/locale}"
  russian_locale_loads
}
