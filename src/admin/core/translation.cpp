#include "admin/core/translation.h"

#include <libintl.h>
#include <locale.h>

#include <filesystem>
#include <system_error>
#include <vector>

namespace exam::admin {
namespace {

constexpr const char* kDomain = "examctl";

}  // namespace

void StartTranslation(const char* programPath) {
  setlocale(LC_MESSAGES, "");
  setlocale(LC_CTYPE, "");
  std::error_code ignored;
  const std::filesystem::path program =
      std::filesystem::canonical(programPath != nullptr ? programPath : "", ignored);
  std::string directory = EXAMCTL_LOCALEDIR;
  if (!program.empty()) {
    const auto here = program.parent_path();
    for (const auto& candidate : {here / "locale", here.parent_path() / "share" / "locale"}) {
      if (std::filesystem::exists(candidate / "ru" / "LC_MESSAGES" / "examctl.mo", ignored)) {
        directory = candidate.string();
        break;
      }
    }
  }
  bindtextdomain(kDomain, directory.c_str());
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
