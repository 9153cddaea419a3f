// How the user's locale writes numbers, for spreadsheets that read CSV by
// it: with a decimal comma (Russian settings) a comma cannot also part the
// fields.
#pragma once

namespace exam::admin {

// The decimal point of the locale the environment names (LC_ALL,
// LC_NUMERIC, LANG); '.' when it names none or one not installed. The
// process's own locale is left alone.
char LocaleDecimalPoint();

// ';' where the decimal point is a comma, ',' elsewhere.
char DefaultCsvDelimiter();

}  // namespace exam::admin
