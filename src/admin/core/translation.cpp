/*
 * Binds a gettext catalogue, looks messages up in it and puts values into them. StartTranslation
 * has to run first for Tr and TrN to find translations.
 */
#include "admin/core/translation.h"

#include <libintl.h>
#include <locale.h>

#include <vector>

#include "admin/core/installed_files.h"

namespace exam::admin {
namespace {

constexpr const char* kDomain = "examctl";

}  // namespace

void StartTranslation() {
  setlocale(LC_MESSAGES, "");
  setlocale(LC_CTYPE, "");
  bindtextdomain(kDomain, MessageCatalogueDir().c_str());
  // Translations come back as UTF-8 whatever character set the locale names.
  bind_textdomain_codeset(kDomain, "UTF-8");
}

const char* Tr(const char* english) { return dgettext(kDomain, english); }

const char* TrN(const char* singular, const char* plural, unsigned long n) {
  return dngettext(kDomain, singular, plural, n);
}

std::string Fill(std::string_view pattern, std::initializer_list<std::string> values) {
  const std::vector<std::string> v(values);
  std::string out;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 1] >= '1' &&
        pattern[i + 1] <= '9' && pattern[i + 2] == '}') {
      const auto k = static_cast<std::size_t>(pattern[i + 1] - '1');
      // A place without a value stays as written: with two values, "{3}" remains "{3}". Inserted
      // values are not scanned again, so "{1}" inside a file name is kept.
      if (k < v.size()) {
        out += v[k];
        i += 2;
        continue;
      }
    }
    out.push_back(pattern[i]);
  }
  return out;
}

}  // namespace exam::admin
