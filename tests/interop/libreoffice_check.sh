#!/usr/bin/env bash
# Opens what `examctl results` and `examctl results grid` write for
# spreadsheets in LibreOffice (headless) and checks that marks arrive as
# numbers and Cyrillic intact: the --xlsx workbooks, and the CSV written
# under Russian settings (';' and a decimal comma) read with Russian settings. Text cells come back quoted,
# numbers bare. Skipped, with the reason, without soffice, or without a
# ru_RU.UTF-8 locale when localedef cannot make one.
#   tests/interop/libreoffice_check.sh BUILD_DIR
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:?usage: libreoffice_check.sh BUILD_DIR}
examctl="$build/src/admin/examctl"

skip() { echo "skipped: $*"; exit 0; }
command -v soffice >/dev/null || skip "LibreOffice (soffice) is not installed"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Russian settings for examctl and LibreOffice: the machine's, or a locale
# made in the build tree.
source tests/support/russian_locale.sh
russian_locale "$build" || skip "no ru_RU.UTF-8 locale, and localedef cannot make one"
cp1() { printf '%s' "$1" | iconv -f utf-8 -t cp866; }
# Two records as the station writes them: a Cyrillic surname, a surname that
# looks like a formula, marks with fractions.
{
  printf '%s               EL-12-99    4.5   %s 09-01-2026\r\n' "$(cp1 ИВАНОВ)" "$(cp1 '(К/р N 3)')"
  printf '=1+2                 %s      0.125 %s 12-31-2026\r\n' "$(cp1 ИВТ-21)" "$(cp1 '(К/р N 4)')"
} >"$work/student.rez"
"$examctl" results "$work/student.rez" --xlsx "$work/marks.xlsx"
LANG=ru_RU.UTF-8 LC_ALL= "$examctl" results "$work/student.rez" --csv \
  >"$work/marks.csv"

# Options of LibreOffice's CSV filter: separator, quote, UTF-8, from line 1,
# cell formats, language (1049 Russian), quote every text cell.
convert() {
  local in_filter=$1 out_options=$2 file=$3
  LANG=ru_RU.UTF-8 timeout 180 soffice -env:UserInstallation="file://$work/profile" --headless \
    ${in_filter:+--infilter="$in_filter"} \
    --convert-to "csv:Text - txt - csv (StarCalc):$out_options" --outdir "$work/out" "$file" \
    >"$work/soffice.log" 2>&1 || { cat "$work/soffice.log"; exit 1; }
}
expect() {
  local file=$1 line=$2
  tr -d '\r' <"$file" | grep -qxF "$line" || {
    echo "LibreOffice read $(basename "$file") as:" >&2; cat "$file" >&2
    echo "wanted the line: $line" >&2; exit 1
  }
}

convert "" "59,34,76,1,,1049,true" "$work/marks.xlsx"
expect "$work/out/marks.csv" '"ИВАНОВ";"EL-12-99";4,5;3;2026-09-01'
expect "$work/out/marks.csv" '"=1+2";"ИВТ-21";0,125;4;2026-12-31'
echo "marks.xlsx: marks, tests and dates are numbers, Cyrillic intact, no formula"

rm -rf "$work/out"
convert "CSV:59,34,76,1,,1049" "59,34,76,1,,1049,true" "$work/marks.csv"
expect "$work/out/marks.csv" '"ИВАНОВ";"EL-12-99";4,5;3;2026-09-01'
expect "$work/out/marks.csv" "\"'=1+2\";\"ИВТ-21\";0,125;4;2026-12-31"
echo "the CSV under Russian settings: ';' and decimal commas, marks are numbers"

# The gradebook against a class list: a student without a result leaves an
# empty cell, the identity column comes along, marks are numbers.
printf '%s\r\n' 'Фамилия;Имя;Группа;Адрес электронной почты' 'Иванов;Пётр;EL-12-99;ivanov@school.example' \
  'Петров;Олег;EL-12-99;petrov@school.example' >"$work/class.csv"
"$examctl" results grid "$work/student.rez" --roster "$work/class.csv" --xlsx "$work/grid.xlsx"
LANG=ru_RU.UTF-8 LC_ALL= "$examctl" results grid \
  "$work/student.rez" --roster "$work/class.csv" --csv >"$work/grid.csv"
rm -rf "$work/out"
convert "" "59,34,76,1,,1049,true" "$work/grid.xlsx"
expect "$work/out/grid.csv" '"Иванов";"Пётр";"EL-12-99";"ivanov@school.example";4,5;'
expect "$work/out/grid.csv" '"Петров";"Олег";"EL-12-99";"petrov@school.example";;'
echo "grid.xlsx: the gradebook's marks are numbers, the identity column carried"

rm -rf "$work/out"
convert "CSV:59,34,76,1,,1049" "59,34,76,1,,1049,true" "$work/grid.csv"
expect "$work/out/grid.csv" '"Иванов";"Пётр";"EL-12-99";"ivanov@school.example";4,5;'
expect "$work/out/grid.csv" "\"'=1+2\";;\"ИВТ-21\";;;0,125"
echo "the gradebook's CSV under Russian settings: marks are numbers, the records not on the list below"
