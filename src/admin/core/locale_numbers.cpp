/*
 * Reads the environment's decimal point through a temporary locale object and derives the CSV
 * delimiter from it.
 */
#include "admin/core/locale_numbers.h"

#include <langinfo.h>
#include <locale.h>

namespace exam::admin {

char LocaleDecimalPoint() {
  const locale_t locale = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
  if (locale == static_cast<locale_t>(nullptr)) return '.';
  const char* point = nl_langinfo_l(RADIXCHAR, locale);
  // Copied before freelocale, since point may refer to the locale's own storage.
  const char c = point != nullptr && point[0] != '\0' ? point[0] : '.';
  freelocale(locale);
  return c;
}

char DefaultCsvDelimiter() { return LocaleDecimalPoint() == ',' ? ';' : ','; }

}  // namespace exam::admin
